// What the maker's web server answers: the message answer, the version answer and the pages,
// read without trusting any of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

// "訊息:" in Big5: the five bytes a message answer begins with.
inline constexpr std::string_view kMessagePrefix = "\xB0\x54\xAE\xA7:";

// The message number of a message answer: its ninth "##" field as a decimal integer, 0 when
// that field is missing or not a number. Nothing when the answer is not a message answer.
std::optional<int> MessageNumber(std::string_view answer);

// The version of a version answer ("4.4"): an optional sign, decimal digits with "." as the
// decimal point, blanks and line ends around it allowed. Nothing for any other text.
std::optional<double> ParseVersion(std::string_view answer);
// A version as text, in its shortest form ("4.31", "0").
std::string VersionText(double version);

// A page's bytes as UTF-8: its declared charset decides (Big5 or UTF-8); without one, bytes that
// are valid UTF-8 are taken as they are and anything else as Big5.
std::string PageUtf8(std::string_view bytes);
// The readable text of an HTML page (UTF-8): no tags, scripts or styles; entities decoded;
// blocks and breaks on lines of their own; runs of blanks as one; no empty lines.
std::string HtmlToText(std::string_view html);

}  // namespace songdisk
