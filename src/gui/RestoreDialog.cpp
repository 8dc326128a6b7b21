// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/RestoreDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

#include "gui/ListHelpers.h"
#include "shell/RestoreWindow.h"

namespace orphanix {

namespace {

// Lets the user pick entries of a move's manifest and then shows the restore of them as it runs.
// RestoreDialog reads a manifest into a check-box tree, and Order turns the checked rows back into
// entry numbers; ShowRestoreMovedFiles passes that order on to ShowRestoreResults. There a
// RestoreWindow does the work and calls its observer, and RestoreResultsDialog copies new log text
// and counts to the screen, at most once per this many milliseconds until the run has ended.
constexpr qint64 kShowSpacingMs = 100;

QString Text(const std::string& bytes) {
    return ListItemText(bytes);
}

}  // namespace

RestoreDialog::RestoreDialog(const std::string& manifest, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RestoreForm"));
    setWindowTitle(QStringLiteral("Restore Moved Files"));
    setModal(true);
    resize(820, 460);

    manifestLabel_ = new QLabel(this);
    manifestLabel_->setObjectName(QStringLiteral("ManifestLabel"));
    manifestLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    entries_ = new QTreeWidget(this);
    entries_->setObjectName(QStringLiteral("RestoreEntries"));
    entries_->setRootIsDecorated(false);
    entries_->setUniformRowHeights(true);
    entries_->setHeaderLabels(
        {QStringLiteral("Moved from"), QStringLiteral("Moved to"), QStringLiteral("Size")});
    // By default the last column takes up the spare width; switched off, the size column stays as
    // wide as its contents and the two paths share the rest.
    entries_->header()->setStretchLastSection(false);
    entries_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    entries_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    entries_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* buttons = new QHBoxLayout;
    openButton_ = new QPushButton(QStringLiteral("&Open Another Manifest..."), this);
    openButton_->setObjectName(QStringLiteral("OpenManifestButton"));
    restoreButton_ = new QPushButton(QStringLiteral("&Restore Checked Files"), this);
    restoreButton_->setObjectName(QStringLiteral("RestoreButton"));
    restoreButton_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(openButton_);
    buttons->addStretch(1);
    buttons->addWidget(restoreButton_);
    buttons->addWidget(cancel);
    connect(openButton_, &QPushButton::clicked, this, &RestoreDialog::OpenAnother);
    connect(restoreButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(manifestLabel_);
    layout->addWidget(entries_, 1);
    layout->addLayout(buttons);

    // Open fills the label, the tree and the button, so it can only be called once they exist.
    // When it fails it has already put the reason in the label, so the text below is set only when
    // there was no manifest to try.
    if (manifest.empty() || !Open(manifest)) {
        if (manifest.empty()) {
            manifestLabel_->setText(
                QStringLiteral("The target folder holds no manifest of a move: open one."));
        }
        restoreButton_->setEnabled(false);
    }
}

// Replaces whatever was shown before, even on failure: the tree is emptied and manifest_ cleared,
// so Order cannot return entries of the earlier manifest under an error line.
bool RestoreDialog::Open(const std::string& manifest) {
    std::string error;
    const std::optional<Manifest> read = ReadManifest(manifest, error);
    entries_->clear();
    if (!read) {
        manifest_.clear();
        manifestLabel_->setText(Text(error));
        restoreButton_->setEnabled(false);
        return false;
    }
    manifest_ = manifest;
    manifestLabel_->setText(QStringLiteral("Manifest: ") + Text(manifest) +
                            QStringLiteral("  (moved ") + Text(read->started) +
                            QStringLiteral(")"));
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    for (const RestoreChoice& choice : ChoicesOf(*read)) {
        auto* item = new QTreeWidgetItem({Text(choice.from), Text(choice.to),
                                          locale.toString(static_cast<qlonglong>(choice.size))});
        // The entry's number travels with the row, hidden in column 0, and Order reads it back
        // from there; the row's position is not used for it.
        item->setData(0, Qt::UserRole, choice.entry);
        item->setCheckState(0, choice.checked ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // A disabled row cannot be checked or unchecked by the user, and Order passes over it
        // whatever its check box shows.
        if (choice.done) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(0, QStringLiteral("Restored before, or never moved"));
        }
        items.append(item);
    }
    entries_->addTopLevelItems(items);
    restoreButton_->setEnabled(true);
    return true;
}

// Reads the choice from the tree's rows at the time of the call. With a manifest open but no row
// checked, an order still comes back, with an empty set of entries.
std::optional<RestoreOrder> RestoreDialog::Order() const {
    if (manifest_.empty()) {
        return std::nullopt;
    }
    RestoreOrder order;
    order.manifests = {manifest_};
    std::set<int> checked;
    for (int i = 0; i < entries_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = entries_->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && (item->flags() & Qt::ItemIsEnabled)) {
            checked.insert(item->data(0, Qt::UserRole).toInt());
        }
    }
    order.entries = std::move(checked);
    return order;
}

// The file dialog starts in the folder of the manifest on show. Paths are held as bytes in the
// file system's encoding, hence decodeName on the way in and encodeName on the way out.
void RestoreDialog::OpenAnother() {
    const QString start =
        manifest_.empty()
            ? QString()
            : QFileInfo(QFile::decodeName(QByteArray::fromStdString(manifest_))).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open a Manifest"), start,
        QStringLiteral("Move manifests (orphanix-move-*.jsonl);;All files (*)"));
    // An empty name means the user cancelled, and the present manifest stays. The result of Open
    // can be ignored, as the label tells of a failure.
    if (!chosen.isEmpty()) {
        Open(QFile::encodeName(chosen).toStdString());
    }
}

RestoreResultsDialog::RestoreResultsDialog(RestoreWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("RestoreResultsForm"));
    setWindowTitle(QStringLiteral("Results"));
    setModal(true);
    resize(760, 440);
    logBox_ = new QPlainTextEdit(this);
    logBox_->setObjectName(QStringLiteral("ResultsBox"));
    logBox_->setReadOnly(true);
    logBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    logBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("RestoreProgress"));
    progress_->setFormat(QStringLiteral("%v of %m"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setEnabled(false);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logBox_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    // The observer holds a bare pointer to this dialog, so the window must not report anything
    // after the dialog is gone.
    window_.SetObserver([this](const RestoreWindow&) { Show(); });
}

void RestoreResultsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run waits for the event loop, so showing the window is not held up by it.
    QTimer::singleShot(0, this, [this] { window_.Run(); });
}

// Esc and the close box do nothing while the run goes on; the Close button is disabled for that
// time too.
void RestoreResultsDialog::reject() {
    if (window_.Ended()) {
        QDialog::reject();
    }
}

// Reports that come too soon are dropped: after one shown at 0 ms, one at 40 ms is skipped and one
// at 110 ms is shown. Nothing is lost, since shownLogLength_ moves on only when text is added, and
// the next call shown catches up. The first report and those after the end get through at any
// time.
void RestoreResultsDialog::Show(bool now) {
    const bool ended = window_.Ended();
    if (!ended && !now && sinceShown_.isValid() && sinceShown_.elapsed() < kShowSpacingMs) {
        return;
    }
    sinceShown_.start();
    const std::string& log = window_.Log();
    // Only the tail is added: with 500 bytes shown and a log of 620, the last 120 go in. The
    // length counts bytes of the log, before the CRs are taken out.
    if (log.size() > shownLogLength_) {
        QString text = ListItemText(std::string_view(log).substr(shownLogLength_));
        text.remove(u'\r');
        QTextCursor end(logBox_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
        shownLogLength_ = log.size();
        logBox_->verticalScrollBar()->setValue(logBox_->verticalScrollBar()->maximum());
    }
    // A range of 0 to 0 would turn the bar into a busy indicator, so with no entries checked the
    // maximum is 1.
    progress_->setRange(0, std::max(window_.EntriesChecked(), 1));
    progress_->setValue(window_.EntriesDone());
    closeButton_->setEnabled(ended);
    if (ended) {
        closeButton_->setDefault(true);
        closeButton_->setFocus();
    }
    // Painted at once, because the run may report again before the event loop gets to paint.
    if (isVisible()) {
        repaint();
    }
}

void ShowRestoreResults(RestoreOrder order, const RestoreWindowServices& services,
                        QWidget* parent) {
    // The window is declared before the dialog, which refers to it, and so is destroyed after it.
    RestoreWindow window(std::move(order), services);
    RestoreResultsDialog dialog(window, parent);
    dialog.exec();
}

void ShowRestoreMovedFiles(const std::string& manifest, const RestoreWindowServices& services,
                           QWidget* parent) {
    RestoreDialog dialog(manifest, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The order is taken while the dialog still exists, as it is read from its check boxes.
    if (std::optional<RestoreOrder> order = dialog.Order()) {
        ShowRestoreResults(std::move(*order), services, parent);
    }
}

}  // namespace orphanix
