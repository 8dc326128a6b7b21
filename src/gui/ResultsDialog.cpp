// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ResultsDialog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/ListHelpers.h"
#include "gui/OverwriteDialog.h"
#include "gui/RestoreDialog.h"
#include "shell/RestoreWindow.h"
#include "shell/ResultsWindow.h"
#include "shell/RunProgress.h"

namespace orphanix {

namespace {

// The window shows the run's progress at most this often, however fast entries
// end: the text and the bar are brought up to date and painted together. Painting
// after every one of thousands of small files would take most of the run's time.
constexpr qint64 kShowSpacingMs = 50;
constexpr int kBarSteps = 1000;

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

ResultsDialog::ResultsDialog(ResultsWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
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

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setTextFormat(Qt::PlainText);  // a file name is never markup
    // A long name must not widen the window: the label takes the width it is given.
    statusLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("MoveProgress"));
    progress_->setRange(0, kBarSteps);
    progress_->setValue(0);

    rateLabel_ = new QLabel(this);
    rateLabel_->setObjectName(QStringLiteral("RateLabel"));

    auto* buttons = new QHBoxLayout;
    copyButton_ = AddButton("Cop&y to Clipboard", "CopyButton", *buttons, this);
    exploreButton_ = AddButton("E&xplore Destination Folder", "ExploreButton", *buttons, this);
    undoButton_ = AddButton("&Undo this Move", "UndoButton", *buttons, this);
    connect(undoButton_, &QPushButton::clicked, this, &ResultsDialog::Undo);
    buttons->addStretch(1);
    cancelButton_ = AddButton("&Cancel", "CancelButton", *buttons, this);
    closeButton_ = AddButton("&Close", "CloseButton", *buttons, this);
    connect(cancelButton_, &QPushButton::clicked, this, &ResultsDialog::Cancel);
    connect(copyButton_, &QPushButton::clicked, this, [this] { window_.CopyButton_Click(); });
    connect(exploreButton_, &QPushButton::clicked, this, [this] { window_.ExploreButton_Click(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logBox_, 1);
    layout->addWidget(statusLabel_);
    layout->addWidget(progress_);
    layout->addWidget(rateLabel_);
    manifestLabel_ = new QLabel(this);
    manifestLabel_->setObjectName(QStringLiteral("ManifestLabel"));
    manifestLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    manifestLabel_->hide();
    layout->addWidget(manifestLabel_);
    layout->addLayout(buttons);

    window_.SetObserver([this](const ResultsWindow&) { Show(); });
    window_.Form_Load();
    Show();
}

void ResultsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run starts from the event loop, once the window has been painted.
    QTimer::singleShot(0, this, &ResultsDialog::Activate);
}

void ResultsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !window_.RunStarted()) {
        return;
    }
    if (isActiveWindow()) {
        window_.Form_Activate();  // starts nothing: the run has started already
    } else {
        Show(true);  // a question in front: the log up to it stays in sight
    }
}

void ResultsDialog::Activate() {
    if (!window_.RunStarted()) {
        window_.Form_Activate();
    }
}

void ResultsDialog::reject() {
    if (window_.ButtonsEnabled()) {
        QDialog::reject();
    } else {
        Cancel();
    }
}

void ResultsDialog::Cancel() {
    window_.CancelButton_Click();
    Show(true);  // the button goes off and the line says what happens at once
}

void ResultsDialog::Show(bool now) {
    const bool ended = window_.ButtonsEnabled();
    now = now || window_.MustShowNow();
    if (!now && sinceShown_.isValid() && sinceShown_.elapsed() < kShowSpacingMs) {
        return;
    }
    sinceShown_.start();
    const std::string& log = window_.Log();
    if (log.size() < shownLogLength_) {
        logBox_->clear();
        shownLogLength_ = 0;
    }
    if (log.size() > shownLogLength_) {
        QTextCursor end(logBox_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(LogText(std::string_view(log).substr(shownLogLength_)));
        shownLogLength_ = log.size();
        logBox_->verticalScrollBar()->setValue(logBox_->verticalScrollBar()->maximum());
    }
    ShowProgress();
    copyButton_->setEnabled(ended);
    exploreButton_->setEnabled(ended);
    closeButton_->setEnabled(ended);
    const std::string& manifest = window_.ManifestPath();
    undoButton_->setEnabled(ended && !manifest.empty());
    if (!manifest.empty() && manifestLabel_->isHidden()) {
        manifestLabel_->setText(QStringLiteral("Manifest: ") + ListItemText(manifest));
        manifestLabel_->show();
    }
    cancelButton_->setEnabled(window_.CancelEnabled());
    if (ended && cancelButton_->isVisible()) {
        cancelButton_->hide();
        closeButton_->setDefault(true);
        closeButton_->setFocus();
    }
    if (isVisible()) {
        repaint();
    }
}

void ResultsDialog::ShowProgress() {
    const ProgressTexts texts = ProgressTextsOf(window_.BytesDone(), window_.BytesChecked(),
                                                window_.ElapsedMs(), window_.Locale());
    // Every entry dealt with fills the bar, even when they hold no bytes at all.
    const bool allDone =
        window_.EntriesChecked() > 0 && window_.EntriesDone() >= window_.EntriesChecked();
    progress_->setValue(allDone && window_.BytesChecked() == 0 ? kBarSteps : texts.permille);
    progress_->setFormat(QString::fromStdString(texts.amount));
    statusLabel_->setText(ListItemText(window_.StatusText()));
    rateLabel_->setText(QString::fromStdString(texts.rate));
}

void ResultsDialog::Undo() {
    if (!window_.ButtonsEnabled() || window_.ManifestPath().empty()) {
        return;
    }
    const ResultsWindowServices& services = window_.Services();
    RestoreOrder order;
    order.manifests = {window_.ManifestPath()};
    ShowRestoreResults(std::move(order),
                       RestoreWindowServices{services.fileSystem, services.shell, services.dialogs,
                                             services.clock, services.yield, services.locale},
                       this);
    undoButton_->setEnabled(false);
}

void ShowMoveResults(MoveOrder order, const ResultsWindowServices& services, QWidget* parent) {
    ResultsWindow window(std::move(order), services);
    ResultsDialog dialog(window, parent);
    dialog.exec();
}

}  // namespace orphanix
