// The number-range dialog "請輸入範圍": a start and an end number of up to five digits.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <utility>

namespace songdisk {
class Prompts;
}

namespace songdisk::gui {

// The two numbers as typed (ASCII digits) when the dialog ended with 確定; nothing on 取消.
// 確定 reports a missing or reversed range through prompts and keeps the dialog open.
std::optional<std::pair<std::string, std::string>> AskIndexRange(QWidget* parent, Prompts& prompts);

}  // namespace songdisk::gui
