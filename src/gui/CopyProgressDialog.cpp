// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CopyProgressDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/ListHelpers.h"
#include "shell/CopyFilesCommand.h"
#include "shell/RunProgress.h"

namespace orphanix {

namespace {

// As the results window: painting after every one of many small files would slow
// the copy down.
constexpr qint64 kShowSpacingMs = 50;
// The bar counts thousandths, the unit of texts.permille. QProgressBar takes int values, which
// byte counts of large files would exceed.
constexpr int kBarSteps = 1000;

}  // namespace

CopyProgressDialog::CopyProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CopyProgress"));
    setWindowTitle(QString::fromUtf8(kCopyTitle));
    setModal(false);
    setMinimumWidth(480);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setTextFormat(Qt::PlainText);
    // The width the text asks for is ignored, so a long file name cannot widen the window.
    statusLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("CopyProgressBar"));
    progress_->setRange(0, kBarSteps);
    rateLabel_ = new QLabel(this);
    rateLabel_->setObjectName(QStringLiteral("RateLabel"));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, &CopyProgressDialog::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel_);
    layout->addWidget(progress_);
    layout->addWidget(rateLabel_);
    layout->addLayout(buttons);
}

bool CopyProgressDialog::Show(const CopyStatus& status) {
    if (status.current.empty()) {
        hide();  // all done, or stopped: the closing question follows
        return !cancelled_;
    }
    // Started once, at the first file; the elapsed time handed to ProgressTextsOf counts from
    // here.
    if (!sinceStart_.isValid()) {
        sinceStart_.start();
    }
    // A status 30 ms after the last one shown is dropped, one after 50 ms is shown. A dropped call
    // handles no events either, so a click on Cancel waits for the next status that is shown.
    if (!status.showNow && sinceShown_.isValid() && sinceShown_.elapsed() < kShowSpacingMs) {
        return !cancelled_;
    }
    sinceShown_.start();
    if (!isVisible()) {
        show();
    }
    const ProgressTexts texts = ProgressTextsOf(status.bytesDone, status.bytesTotal,
                                                sinceStart_.elapsed(), QLocale::system());
    const std::string doing =
        cancelled_ || status.stopping ? "Stopping after file " : "Copying file ";
    // `copied` counts finished files, so the one under way is the next: 2 copied of 10 reads
    // "Copying file 3 of 10".
    statusLabel_->setText(ListItemText(doing + std::to_string(status.copied + 1) + " of " +
                                       std::to_string(status.total) + " - " + status.current));
    progress_->setValue(texts.permille);
    progress_->setFormat(QString::fromStdString(texts.amount));
    rateLabel_->setText(QString::fromStdString(texts.rate));
    cancelButton_->setEnabled(!cancelled_);
    // Paints at once, where update() would wait for the event loop.
    repaint();
    // The Cancel button's click comes in here; the main window's input waits.
    QCoreApplication::processEvents();
    // Read after the events were handled, so a click that came in just now is already reported by
    // this call.
    return !cancelled_;
}

void CopyProgressDialog::reject() {
    // The base class is not called, so Esc and the close box leave the window open; it hides when
    // Show gets a status without a current file.
    Cancel();
}

void CopyProgressDialog::Cancel() {
    // Only sets a flag: the caller learns of it from the result of Show. Nothing resets it, so the
    // dialog stays cancelled for the rest of its life.
    cancelled_ = true;
    cancelButton_->setEnabled(false);
}

}  // namespace orphanix
