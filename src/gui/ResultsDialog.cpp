// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ResultsDialog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "fileops/MoveRun.h"
#include "gui/ListHelpers.h"
#include "gui/OverwriteDialog.h"

namespace orphanix {

namespace {

// The window shows the run's progress at most this often, however fast entries
// end: the text and the bar are brought up to date and painted together. Painting
// after every one of thousands of small files would take most of the run's time.
constexpr qint64 kShowSpacingMs = 100;

// A piece of the log as the text box shows it: CR LF breaks as line breaks.
QString LogText(std::string_view bytes) {
    QString text = ListItemText(bytes);
    text.remove(u'\r');
    return text;
}

QPushButton* AddButton(const char* caption, const char* name, QHBoxLayout& row, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    button->setEnabled(false);
    row.addWidget(button);
    return button;
}

}  // namespace

ResultsDialog::ResultsDialog(MoveRun& run, QWidget* parent) : QDialog(parent), run_(run) {
    setObjectName(QStringLiteral("MoveForm"));
    setWindowTitle(QStringLiteral("Results"));
    setModal(true);
    resize(760, 440);

    logBox_ = new QPlainTextEdit(this);
    logBox_->setObjectName(QStringLiteral("ResultsBox"));
    logBox_->setReadOnly(true);
    logBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    logBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    logBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("MoveProgress"));
    progress_->setFormat(QStringLiteral("%v of %m"));
    progress_->setRange(0, 1);
    progress_->setValue(0);

    auto* buttons = new QHBoxLayout;
    copyButton_ = AddButton("Cop&y to Clipboard", "CopyButton", *buttons, this);
    exploreButton_ = AddButton("E&xplore Destination Folder", "ExploreButton", *buttons, this);
    buttons->addStretch(1);
    closeButton_ = AddButton("&Close", "CloseButton", *buttons, this);
    connect(copyButton_, &QPushButton::clicked, this, [this] { run_.CopyButton_Click(); });
    connect(exploreButton_, &QPushButton::clicked, this, [this] { run_.ExploreButton_Click(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logBox_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    run_.SetObserver([this](const MoveResults& results) { Show(results); });
    run_.Form_Load();
    Show(run_.Results());
}

void ResultsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run starts from the event loop, once the window has been painted.
    QTimer::singleShot(0, this, &ResultsDialog::Activate);
}

void ResultsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !run_.Results().RunStarted) {
        return;
    }
    if (isActiveWindow()) {
        run_.Form_Activate();  // starts nothing: the run has started already
    } else {
        Show(run_.Results(), true);  // a question in front: the log up to it stays in sight
    }
}

void ResultsDialog::Activate() {
    if (!run_.Results().RunStarted) {
        run_.Form_Activate();
    }
}

void ResultsDialog::reject() {
    if (run_.Results().buttonsEnabled) {
        QDialog::reject();
    }
}

void ResultsDialog::Show(const MoveResults& results, bool now) {
    const bool ended = results.buttonsEnabled;
    if (!ended && !now && sinceShown_.isValid() && sinceShown_.elapsed() < kShowSpacingMs) {
        return;
    }
    sinceShown_.start();
    if (results.log.size() < shownLogLength_) {
        logBox_->clear();
        shownLogLength_ = 0;
    }
    if (results.log.size() > shownLogLength_) {
        QTextCursor end(logBox_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(LogText(std::string_view(results.log).substr(shownLogLength_)));
        shownLogLength_ = results.log.size();
        logBox_->verticalScrollBar()->setValue(logBox_->verticalScrollBar()->maximum());
    }
    progress_->setRange(0, std::max(results.entriesChecked, 1));
    progress_->setValue(results.entriesDone);
    copyButton_->setEnabled(ended);
    exploreButton_->setEnabled(ended);
    closeButton_->setEnabled(ended);
    if (ended) {
        closeButton_->setDefault(true);
        closeButton_->setFocus();
    }
    if (isVisible()) {
        repaint();
    }
}

void ShowMoveResults(MoveOrder order, const MoveServices& services, QWidget* parent) {
    MoveRun run(std::move(order), services);
    ResultsDialog dialog(run, parent);
    dialog.exec();
}

}  // namespace orphanix
