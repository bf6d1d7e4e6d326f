/*
 * Runs every Google Test inside a QApplication, defaulting to the offscreen platform and the
 * build's data and source folders unless the environment already sets them.
 */
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELMOR_DATA_DIR")) qputenv("VELMOR_DATA_DIR", VELMOR_TEST_DATA_DIR);
    if (qEnvironmentVariableIsEmpty("VELMOR_SOURCE_DIR"))
        qputenv("VELMOR_SOURCE_DIR", VELMOR_TEST_SOURCE_DIR);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
