/*
 * Tests folder resolution: the program and user folders come from "--name value" or "--name=value"
 * on the command line, else from environment variables, else from VELMOR_HOME, and Windows-style
 * folders are mapped under VELMOR_HOME.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

using namespace velmor;

TEST(ProgramFolder, CommandLineWins) {
    EXPECT_EQ(resolve_program_folder({"prog", "--program-folder", "/tmp/pf"}), "/tmp/pf");
    EXPECT_EQ(resolve_program_folder({"prog", "--program-folder=/tmp/pf2"}), "/tmp/pf2");
}

TEST(ProgramFolder, WindowsFoldersMapIntoHome) {
    qputenv("VELMOR_HOME", "/home/u");
    // A bare drive maps to home itself, and a trailing backslash is dropped.
    EXPECT_EQ(map_windows_folder("C:\\"), "/home/u");
    EXPECT_EQ(map_windows_folder("C:\\Velmor_CV\\"), "/home/u/Velmor_CV");
    EXPECT_EQ(map_windows_folder("C:\\Upgrade"), "/home/u/Upgrade");
    qunsetenv("VELMOR_HOME");
}

// Order checked: home with Velmor_CV, then VELMOR_USER_FOLDER over it, then the command line over
// both.
TEST(ProgramFolder, UserFolderFromCommandLineEnvironmentOrHome) {
    qputenv("VELMOR_HOME", "/home/u");
    EXPECT_EQ(resolve_user_folder({"prog"}), "/home/u/Velmor_CV");
    qputenv("VELMOR_USER_FOLDER", "/tmp/uf");
    EXPECT_EQ(resolve_user_folder({"prog"}), "/tmp/uf");
    EXPECT_EQ(resolve_user_folder({"prog", "--user-folder", "/tmp/uf2"}), "/tmp/uf2");
    EXPECT_EQ(resolve_user_folder({"prog", "--user-folder=/tmp/uf3"}), "/tmp/uf3");
    qunsetenv("VELMOR_USER_FOLDER");
    qunsetenv("VELMOR_HOME");
}
