// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace orphanix {
namespace {

// Checks the functions that carry a message box between the program's own types and Qt's (buttons,
// answers, icons and text), and then the busy pointer of QtDialogs. The mapping tests compare
// plain values and make no application. The test of default and escape answers loops over this
// array, so a button set that is missing here goes untested there. The pointer test calls
// Application first, because the override cursor belongs to the one application object.
constexpr MessageButtons kAllButtonSets[] = {
    MessageButtons::Ok,          MessageButtons::OkCancel,         MessageButtons::YesNo,
    MessageButtons::YesNoCancel, MessageButtons::AbortRetryIgnore, MessageButtons::RetryCancel,
};

TEST(QtDialogsMappingTest, EachButtonSetBecomesItsStandardButtons) {
    EXPECT_EQ(QtButtonsOf(MessageButtons::Ok), QMessageBox::Ok);
    EXPECT_EQ(QtButtonsOf(MessageButtons::OkCancel), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(QtButtonsOf(MessageButtons::YesNo), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(QtButtonsOf(MessageButtons::YesNoCancel),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(QtButtonsOf(MessageButtons::AbortRetryIgnore),
              QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_EQ(QtButtonsOf(MessageButtons::RetryCancel), QMessageBox::Retry | QMessageBox::Cancel);
}

TEST(QtDialogsMappingTest, AnswersSurviveTheRoundTripThroughQtButtons) {
    for (const MessageAnswer answer :
         {MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No,
          MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore}) {
        // The way back can give only one answer for a Qt button, so this fails as soon as two
        // answers share one.
        EXPECT_EQ(AnswerOf(QtButtonOf(answer)), answer) << static_cast<int>(answer);
    }
    // A button that no answer stands for gives no value instead of the nearest answer.
    EXPECT_EQ(AnswerOf(QMessageBox::Save), std::nullopt);
    EXPECT_EQ(AnswerOf(QMessageBox::NoButton), std::nullopt);
}

TEST(QtDialogsMappingTest, DefaultAndEscapeAnswersAreButtonsOfTheBox) {
    for (const MessageButtons buttons : kAllButtonSets) {
        const QMessageBox::StandardButtons shown = QtButtonsOf(buttons);
        EXPECT_TRUE(shown.testFlag(QtButtonOf(EscapeAnswer(buttons)))) << static_cast<int>(buttons);
        // No box has more than three buttons, so some of these five positions name no button at
        // all; for the Ok box that is true of at least four. The default must be a button of the
        // box even then.
        for (int position = 0; position <= 4; ++position) {
            Message message;
            message.buttons = buttons;
            message.defaultButton = position;
            EXPECT_TRUE(shown.testFlag(QtButtonOf(DefaultAnswer(message))))
                << static_cast<int>(buttons) << " default " << position;
        }
    }
    // Escape means Cancel wherever the box has that button, otherwise No or Abort; a box with
    // nothing but Ok answers Ok.
    EXPECT_EQ(EscapeAnswer(MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(EscapeAnswer(MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(EscapeAnswer(MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    EXPECT_EQ(EscapeAnswer(MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(EscapeAnswer(MessageButtons::RetryCancel), MessageAnswer::Cancel);
    EXPECT_EQ(EscapeAnswer(MessageButtons::AbortRetryIgnore), MessageAnswer::Abort);
}

TEST(QtDialogsMappingTest, IconsMapToTheirQtKinds) {
    EXPECT_EQ(QtIconOf(MessageIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(QtIconOf(MessageIcon::Critical), QMessageBox::Critical);
    EXPECT_EQ(QtIconOf(MessageIcon::Question), QMessageBox::Question);
    EXPECT_EQ(QtIconOf(MessageIcon::Exclamation), QMessageBox::Warning);
    EXPECT_EQ(QtIconOf(MessageIcon::Information), QMessageBox::Information);
}

TEST(QtDialogsMappingTest, DisplayTextTurnsCrLfIntoLineBreaks) {
    // The pair CR LF is one break and so is a CR alone. Replacing each CR and leaving the LF
    // behind it would put an empty line between "one" and "two".
    EXPECT_EQ(DisplayText("one\r\ntwo\rthree\nfour"), QStringLiteral("one\ntwo\nthree\nfour"));
    EXPECT_EQ(DisplayText("<no media files found>"), QStringLiteral("<no media files found>"));
    // The two UTF-8 bytes must become one character, not two.
    EXPECT_EQ(DisplayText("\xC3\xA9"), QString(QChar(0xE9)));
}

QGuiApplication& Application() {
    // One application for the whole run; Qt allows no second one.
    static int argc = 1;
    // QApplication keeps using argc and argv after its constructor, so they are static and last as
    // long as it does.
    static char name[] = "orphanix-tests-platform";
    static char* argv[] = {name, nullptr};
    // Qt reads this variable while the application is being made, so it is set before. A value
    // from the environment is kept; without one, the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Held by a pointer and not deleted, so no destructor of it runs among those of other static
    // objects at exit.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

TEST(QtDialogsPointerTest, BusyTwiceThenNormalOnceEndsNormal) {
    Application();
    {
        QtDialogs dialogs;
        dialogs.SetBusyPointer(true);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Busy is a state and not a count. Qt stacks its override cursors, so a second one pushed
        // here would still be there after the single false below.
        dialogs.SetBusyPointer(true);
        dialogs.SetBusyPointer(false);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        dialogs.SetBusyPointer(false);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Left busy, so that the end of the block, where dialogs is destroyed, has a pointer to
        // give back.
        dialogs.SetBusyPointer(true);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a busy pointer ends with its owner";
}

}  // namespace
}  // namespace orphanix
