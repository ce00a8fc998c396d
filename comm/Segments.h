// Pieces of a packed message: [u32 pieceLength][pieceLength bytes], each at
// most the maximum segment size; every piece travels as one fragment.
#pragma once

#include <cstdint>

#include "comm/Buffer.h"

// Moves the packed bytes into pieces of exactly maxSegment bytes and a last,
// shorter one (an empty buffer gives none). maxSegment must be 1 to 4000;
// otherwise nothing is moved and 0 returned. Returns the number of pieces.
// The pieces are laid out in packed's own block, which pieces then takes
// (packed is left empty with pieces' former block): the first piece does not
// move when 4 bytes of room lie in front of the packed bytes, the later ones
// move back by the lengths before them.
int32_t SplitSegments(CBuffer& packed, CBuffer& pieces, int32_t maxSegment);

// Joins pieces back into the packed stream; 1 to 4 trailing bytes are
// ignored. A piece longer than maxSegment, or longer than the bytes after its
// length, is an error logged as "jorpack" and gives 0; otherwise the number of
// pieces joined. The buffer form consumes the pieces.
int32_t DecomposeSegments(const uint8_t* pieces, uint32_t size, CBuffer& packed,
                          int32_t maxSegment);
int32_t DecomposeSegments(CBuffer& pieces, CBuffer& packed, int32_t maxSegment);
