// Who owns the advert text the server sends (notification 211400). The
// dispatcher keeps the text as the application's advert text and hands the
// system area event 80000060 whose data is a heap copy of it (new char[],
// zero-ended), but only when the system area is an AdvertTextReceiver: the
// receiver's handler of 80000060 owns the copy and frees it (FreeAdvertText)
// whatever it does with the text. A system area that is no receiver gets no
// event, and no copy is made for it.
#pragma once

#include <cstdint>

class AdvertTextReceiver {
public:
    virtual ~AdvertTextReceiver() = default;
    // Frees the copy that event 80000060 carries.
    static void FreeAdvertText(uintptr_t data) { delete[] reinterpret_cast<char*>(data); }
};
