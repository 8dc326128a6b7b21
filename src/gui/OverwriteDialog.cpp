// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/OverwriteDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/ListHelpers.h"

namespace orphanix {

namespace {

// Asks one overwrite question in a modal window and leaves the outcome in the OverwritePrompt,
// which supplies the caption, the message and the button to focus. The constructor makes a button
// for each entry of kAnswers, left to right in that order, and files it by its enum value, so that
// the event handlers can find a button by its answer. A pressed button goes through Answer and
// ends in accept; closing the window goes through reject.
constexpr std::array<OverwriteAnswer, 4> kAnswers{OverwriteAnswer::Yes, OverwriteAnswer::YesToAll,
                                                  OverwriteAnswer::No, OverwriteAnswer::Cancel};

// The enum value is both the slot in buttons_ and the number in the button's object name, so the
// four answers need distinct values from 0 to 3.
std::size_t IndexOf(OverwriteAnswer answer) {
    return static_cast<std::size_t>(answer);
}

QLabel* PictureLabel(const QStyle& style, QWidget* parent) {
    auto* picture = new QLabel(parent);
    const int size = style.pixelMetric(QStyle::PM_MessageBoxIconSize);
    picture->setPixmap(style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    picture->setAlignment(Qt::AlignTop);
    return picture;
}

}  // namespace

OverwriteDialog::OverwriteDialog(OverwritePrompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt) {
    setObjectName(QStringLiteral("Overwrite"));
    setWindowTitle(QString::fromUtf8(prompt.Caption()));
    setModal(true);

    auto* message = new QLabel(ListItemText(prompt.MessageText()), this);
    message->setObjectName(QStringLiteral("MessageLabel"));
    message->setTextFormat(Qt::PlainText);  // a file name is never markup
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* question = new QHBoxLayout;
    question->addWidget(PictureLabel(*style(), this));
    question->addWidget(message, 1);

    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    for (const OverwriteAnswer answer : kAnswers) {
        auto* button =
            new QPushButton(QString::fromUtf8(OverwritePrompt::ButtonCaption(answer)), this);
        button->setObjectName(QStringLiteral("AnswerButton%1").arg(IndexOf(answer)));
        connect(button, &QPushButton::clicked, this, [this, answer] { Answer(answer); });
        answers->addWidget(button);
        buttons_[IndexOf(answer)] = button;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addSpacing(8);
    layout->addLayout(answers);
    // The window keeps to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* OverwriteDialog::Button(OverwriteAnswer answer) const {
    return buttons_[IndexOf(answer)];
}

void OverwriteDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QPushButton* focused = Button(prompt_.FocusedButton());
    focused->setDefault(true);
    focused->setFocus(Qt::ActiveWindowFocusReason);
}

void OverwriteDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would turn Esc into reject, which gives no answer; the click sends it through Answer
    // like a press of the mouse.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button(OverwritePrompt::CancelButton())->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The prompt is told first, so its state is settled by the time exec returns.
void OverwriteDialog::reject() {
    prompt_.CloseWithoutAnswer();
    QDialog::reject();
}

void OverwriteDialog::Answer(OverwriteAnswer answer) {
    prompt_.AnswerButton_Click(answer);
    accept();
}

// The result of exec is not needed: the prompt itself has taken the answer.
void ShowOverwriteDialog(OverwritePrompt& prompt, QWidget* parent) {
    OverwriteDialog dialog(prompt, parent);
    dialog.exec();
}

PromptAsker OnScreenOverwriteAsker(OverwriteAnswer& lastAnswer) {
    // The parent is looked up at each question, not when the asker is made; with no modal window
    // open it is null.
    return PromptAsker(lastAnswer, [](OverwritePrompt& prompt) {
        ShowOverwriteDialog(prompt, QApplication::activeModalWidget());
    });
}

}  // namespace orphanix
