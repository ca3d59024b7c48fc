// The cloud song book's own password as setting.ini keeps it: each byte enciphered with a
// running 16-bit key and written as two upper-case hexadecimal digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

// The stored text of a password (Big5 bytes); an empty password gives an empty text.
std::string EncipherPassword(std::string_view password);
// The password of a stored text, read two hexadecimal digits at a time (a last single digit is
// ignored; either letter case). Nothing when a pair is not hexadecimal.
std::optional<std::string> DecipherPassword(std::string_view stored);

}  // namespace songdisk
