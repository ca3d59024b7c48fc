// The cipher of okdata.zrx. Each byte is mixed with a 16-bit running key that the stored
// (enciphered) bytes drive, so the stored file has the length of the plain one and every
// offset into one is the same offset into the other.
#pragma once

#include <string>
#include <string_view>

namespace songdisk::zr {

// The stored bytes of plain data.
std::string EncipherOkdata(std::string_view plain);
// The plain bytes of stored data; DecipherOkdata(EncipherOkdata(p)) == p.
std::string DecipherOkdata(std::string_view stored);

}  // namespace songdisk::zr
