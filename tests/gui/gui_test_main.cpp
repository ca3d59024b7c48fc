// The desktop program's tests run on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as libmpv needs it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
