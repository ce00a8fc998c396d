// What the program asks of the operating system beyond files.
#pragma once

#include <cstdint>

// The system version word the packet library consults. This build stands
// for an NT-family workstation of the newest kind the word knows (product
// bits 0x30000, version bit 0x200000), which can report how long a socket
// has been connected. Result 1.
int32_t GetWindowsVersionFlags(uint32_t& word);

// Shows "<operation> 由于以下错误而失败: <system text of errno>" in a box
// captioned "错误".
void ShowLastErrorBox(const char* operation);

// Plays the program's sound resource of that id: the wave file
// "resources/sound/<id>.wav" of the program folder, from memory, with the
// flags of plat::PlayOneShotSound (the memory and no-default flags added).
// Nothing is reported; a missing resource plays nothing.
void PlaySoundResource(uint32_t id, uint32_t flags);
