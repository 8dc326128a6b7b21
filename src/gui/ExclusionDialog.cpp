// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ExclusionDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/ListHelpers.h"

namespace orphanix {

namespace {

// Puts an ExclusionEditor on screen and keeps no list or text of its own as the truth: the editor
// holds the state and the widgets mirror it. Buttons, Enter and closing run an editor handler
// through Handle, which then renders the state and closes the dialog if the editor has closed.
// Typing and selecting go the other way, straight into the editor without a render, since the
// widgets show them already. Rendering blocks the widgets' signals, so that writing the state into
// them is not taken for a user's action.
QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* WrappedLabel(const Label& label, QWidget* parent) {
    auto* shown = new QLabel(Text(label.caption), parent);
    shown->setWordWrap(true);
    // Shows markup characters in a caption as they are. The shortcut of a label with a buddy also
    // works only for plain text.
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

QPushButton* ButtonOf(const Button& button, QWidget* parent) {
    auto* shown = new QPushButton(Text(button.caption), parent);
    shown->setToolTip(Text(button.toolTip));
    return shown;
}

bool IsEnter(int key) {
    // Key_Return is the main key, Key_Enter the one on the keypad.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys that type no character into the box, whatever text the platform gives
// them: moving on (Tab), closing (Esc) and deleting forward.
bool TypesNothing(int key) {
    // Qt may give these keys a control character as text, which the editor would otherwise be
    // asked about. Backspace is not among them, so its character does go to the editor.
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Delete;
}

}  // namespace

ExclusionDialog::ExclusionDialog(ExclusionEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("Exclusion"));
    setModal(true);
    // Build must come first, as the other two use its widgets; Render then fills them from the
    // editor's state.
    Build();
    Connect();
    Render();
    specText_->setFocus();
}

void ExclusionDialog::Build() {
    const ExclusionEditorState& state = editor_.State();
    setWindowTitle(Text(state.caption));

    frame_ = new QGroupBox(Text(state.Frame1.caption), this);
    specText_ = new QLineEdit(frame_);
    specText_->setObjectName(QStringLiteral("SpecText"));
    // The key filter is the only way in: no paste menu, no drop, no input method.
    specText_->setContextMenuPolicy(Qt::NoContextMenu);
    specText_->setAcceptDrops(false);
    specText_->setAttribute(Qt::WA_InputMethodEnabled, false);
    specText_->installEventFilter(this);
    auto* specLabel = WrappedLabel(state.Label4, frame_);
    specLabel->setBuddy(specText_);

    // The indexes 0 and 1 are the ones that Connect passes to ActionButton_Click.
    addButton_ = ButtonOf(state.ActionButton[0], frame_);
    addButton_->setObjectName(QStringLiteral("ActionButton0"));
    removeButton_ = ButtonOf(state.ActionButton[1], frame_);
    removeButton_->setObjectName(QStringLiteral("ActionButton1"));

    specList_ = new QListWidget(frame_);
    specList_->setObjectName(QStringLiteral("SpecList"));
    specList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* listLabel = WrappedLabel(state.Label3, frame_);
    listLabel->setBuddy(specList_);

    auto* grid = new QGridLayout(frame_);
    grid->addWidget(WrappedLabel(state.Label1, frame_), 0, 0, 1, 2);
    grid->addWidget(specLabel, 1, 0, 1, 2);
    grid->addWidget(specText_, 2, 0);
    grid->addWidget(addButton_, 2, 1);
    grid->addWidget(listLabel, 3, 0, 1, 2);
    // The list spans rows 4 and 5 while Remove takes only row 4. The stretch is on row 5, so extra
    // height goes to the list and Remove stays at its top.
    grid->addWidget(specList_, 4, 0, 2, 1);
    grid->addWidget(removeButton_, 4, 1, Qt::AlignTop);
    grid->setRowStretch(5, 1);

    okButton_ = ButtonOf(state.OKButton, this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    cancelButton_ = ButtonOf(state.CancelButton, this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    // Enter belongs to Add (the key filter presses it); no button takes it otherwise.
    for (QPushButton* button : {addButton_, removeButton_, okButton_, cancelButton_}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and the one with the
        // focus would then take Enter from Add.
        button->setAutoDefault(false);
    }
    addButton_->setDefault(true);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(okButton_);
    closing->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_, 1);
    layout->addLayout(closing);
    resize(520, 460);
}

void ExclusionDialog::Connect() {
    connect(addButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { editor_.ActionButton_Click(0); }); });
    connect(removeButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { editor_.ActionButton_Click(1); }); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Handle([this] { editor_.OKButton_Click(); }); });
    connect(cancelButton_, &QPushButton::clicked, this,
            [this] { Handle([this] { editor_.CancelButton_Click(); }); });
    // textEdited is sent for the user's edits only, not for setText, so the text that Render
    // writes does not come back here.
    connect(specText_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.SpecText_Change(text.toStdString());
    });
    connect(specList_, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal does not say which rows changed, and one click can change many, so the state
        // of every row is passed on.
        for (int i = 0; i < specList_->count(); ++i) {
            editor_.SetSelected(i, specList_->item(i)->isSelected());
        }
    });
    connect(specList_, &QListWidget::currentRowChanged, this,
            [this](int row) { editor_.SetListIndex(row); });
}

template <typename Handler>
void ExclusionDialog::Handle(Handler handler) {
    handler();
    Render();
    if (editor_.Closed() && !closing_) {
        // Set before closing, so that a reject() arriving from now on goes to the base class and
        // does not run the editor's Cancel. The base version is called by name for the same
        // reason. OK ends here too, so the dialog's result code does not tell OK from Cancel.
        closing_ = true;
        QDialog::reject();  // the list went back to its owner on OK already
    }
}

void ExclusionDialog::Render() {
    const ExclusionEditorState& state = editor_.State();
    {
        const QSignalBlocker blocker(specText_);
        const QString text = Text(state.SpecText.text);
        // setText moves the cursor and drops the undo history, so it is called only for a text
        // that differs.
        if (specText_->text() != text) {
            specText_->setText(text);
        }
        const int length = static_cast<int>(text.size());
        // Keeps the selection inside the text: for 5 characters, start 3 and length 9 select the
        // last 2, while start 7 becomes 5 with nothing selected, which just puts the cursor at the
        // end.
        const int start = std::clamp(state.SpecText.selStart, 0, length);
        const int selected = std::clamp(state.SpecText.selLength, 0, length - start);
        if (selected > 0) {
            specText_->setSelection(start, selected);
        } else {
            specText_->setCursorPosition(start);
        }
    }
    RenderList();
    if (editor_.TakeFocusRequest() == "SpecText") {
        specText_->setFocus(Qt::OtherFocusReason);
    }
}

void ExclusionDialog::RenderList() {
    const SpecListBox& list = editor_.State().SpecList;
    // Without this, each row selected below would report a half-restored selection to the editor.
    const QSignalBlocker blocker(specList_);
    bool same = specList_->count() == list.ListCount();
    // Runs only when the counts agree, so item(i) exists for each row compared, and stops at the
    // first difference. An unchanged list keeps its items and need not be filled again.
    for (int i = 0; same && i < list.ListCount(); ++i) {
        same = specList_->item(i)->text() == Text(list.items[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        specList_->clear();
        for (const std::string& item : list.items) {
            specList_->addItem(Text(item));
        }
    }
    // NoUpdate moves the current row without touching the selection, which the loop below sets row
    // by row.
    specList_->setCurrentRow(list.listIndex, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < list.ListCount(); ++i) {
        specList_->item(i)->setSelected(list.selected[static_cast<std::size_t>(i)]);
    }
}

bool ExclusionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == specText_) {
        if (event->type() == QEvent::KeyPress) {
            return FilterKey(static_cast<QKeyEvent&>(*event));
        }
        if (event->type() == QEvent::FocusIn) {
            // The event is not consumed: after the editor was told and the text selected, the box
            // still handles the focus itself.
            editor_.SpecText_GotFocus();
            SelectAllText(*specText_);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key goes no further: Enter, which presses Add, and every typed
// character that the pattern box does not take. Keys that type nothing (arrows,
// Delete, Home, Tab, Esc) do what they always do.
bool ExclusionDialog::FilterKey(QKeyEvent& key) {
    if (IsEnter(key.key())) {
        // Both Enter keys reach the editor as a carriage return. The key stops here; passed on, it
        // could press the default button and run Add a second time.
        Handle([this] { editor_.SpecText_KeyPress(U'\r'); });
        return true;
    }
    const QString typed = key.text();
    if (typed.isEmpty() || TypesNothing(key.key())) {
        return false;
    }
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is asked about once, as
    // a whole. If a key gives several characters, one refusal drops them all.
    for (const char32_t character : typed.toUcs4()) {
        if (!editor_.SpecText_KeyPress(character)) {
            return true;
        }
    }
    return false;
}

void ExclusionDialog::reject() {
    // Esc and the close box arrive here first with closing_ false and run the editor's Cancel.
    // Handle then closes the dialog only if the editor has closed; otherwise it stays open.
    if (closing_) {
        QDialog::reject();
        return;
    }
    Handle([this] { editor_.CancelButton_Click(); });
}

}  // namespace orphanix
