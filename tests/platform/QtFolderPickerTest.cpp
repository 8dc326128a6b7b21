// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtFolderPicker.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace orphanix {
namespace {

// What the picker hands back: the folder as the behaviour takes it, or nothing for
// a cancel or a choice that is no folder.
TEST(QtFolderPickerTest, AChosenFolderLosesItsTrailingSeparatorAndOddSpellings) {
    test::TempFolder temp;
    const std::string folder = temp.Path().string();
    temp.Write("file.wav", "x");
    EXPECT_EQ(ChosenFolderText(QString::fromStdString(folder + "/")), folder);
    EXPECT_EQ(ChosenFolderText(QString::fromStdString(folder + "/./sub/..")), folder);
    EXPECT_EQ(ChosenFolderText(QStringLiteral("/")), "/");
    EXPECT_EQ(ChosenFolderText(QString()), "");  // cancelled
    EXPECT_EQ(ChosenFolderText(QString::fromStdString(folder + "/file.wav")), "");
    EXPECT_EQ(ChosenFolderText(QString::fromStdString(folder + "/missing")), "");
}

}  // namespace
}  // namespace orphanix
