// What the maker's server answers, as the fuzzer writes it: the message and version answers,
// the pages and the stored password. A message number comes exactly from a message answer; a
// version read back from its text is the same number; a page's text is valid UTF-8 with tidy
// lines; a password read from its stored text is stored the same again.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "online/answers.h"
#include "online/cipher.h"
#include "online/online_config.h"
#include "text/codec.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "server_answers";

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);

    const std::optional<int> number = MessageNumber(bytes);
    if (number.has_value() != bytes.starts_with(kMessagePrefix))
        Broken(kTarget, "a message number without the message prefix, or none with it");

    if (const std::optional<double> version = ParseVersion(bytes)) {
        if (!std::isfinite(*version)) Broken(kTarget, "a version that is no finite number");
        const std::optional<double> again = ParseVersion(VersionText(*version));
        if (!again || *again != *version) Broken(kTarget, "a version reads back differently");
    }

    const std::string page = PageUtf8(bytes);
    if (!IsUtf8(page)) Broken(kTarget, "a page that is not UTF-8");
    const std::string text = HtmlToText(page);
    if (!IsUtf8(text)) Broken(kTarget, "a page's text that is not UTF-8");
    if (text.find("\n\n") != std::string::npos) Broken(kTarget, "an empty line");
    if (text.find(" \n") != std::string::npos || text.find("\n ") != std::string::npos ||
        (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.back() != '\n')))
        Broken(kTarget, "a line of the page's text with blanks at its ends");

    if (const std::optional<std::string> password = DecipherPassword(bytes)) {
        if (EncipherPassword(*password) != Upper(bytes.substr(0, bytes.size() / 2 * 2)))
            Broken(kTarget, "a stored password stored differently again");
    }
    const std::string stored = EncipherPassword(bytes);
    if (DecipherPassword(stored) != std::string(bytes))
        Broken(kTarget, "a password lost in its cipher");

    const OnlineConfig config = ParseOnlineConfig(bytes);
    for (const auto& hp : {config.primary, config.secondary, config.ftp})
        if (hp && (hp->host.empty() || hp->port < 1 || hp->port > 65535))
            Broken(kTarget, "a server without host or with a port out of range");
    return 0;
}
