// Message boxes, the file dialogs and dialogs built from templates.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

#include "platform/qt/qt_internal.h"
#include "platform/typed_text.h"

// ---------------------------------------------------------------- boxes

std::vector<int> ColumnStarts(const QStringList& lines, const QFontMetrics& metrics, int gap) {
    // Only a cell that a tab ends sets its column's width; the last cell of
    // a line may run on as far as it needs.
    std::vector<int> widths;
    for (const QString& line : lines) {
        const QStringList cells = line.split('\t');
        for (qsizetype k = 0; k + 1 < cells.size(); ++k) {
            if (widths.size() <= std::size_t(k)) widths.resize(std::size_t(k) + 1, 0);
            widths[std::size_t(k)] = std::max(widths[std::size_t(k)], metrics.horizontalAdvance(cells[k]));
        }
    }
    std::vector<int> starts{0};
    for (int width : widths) starts.push_back(starts.back() + width + gap);
    return starts;
}

namespace {

// A plain text with tabs, as a table: each tab moves on to the next column,
// and every column is as wide as its widest cell, so fields of different
// widths still line up below each other. Never wrapped; what the screen
// cannot hold ends in an ellipsis.
class ColumnText : public QWidget {
public:
    ColumnText(const QString& text, QWidget* parent) : QWidget(parent), lines(text.split('\n')) {
        while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        Measure();
    }
    QSize sizeHint() const override { return wanted; }
    QSize minimumSizeHint() const override { return wanted; }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            Measure();
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics = fontMetrics();
        int y = 0;
        for (const QString& line : lines) {
            const QStringList cells = line.split('\t');
            for (qsizetype k = 0; k < cells.size() && std::size_t(k) < starts.size(); ++k) {
                const int x = starts[std::size_t(k)];
                if (x >= width()) break;
                const QRect room(x, y, width() - x, metrics.lineSpacing());
                painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                 ElideText(cells[k], metrics, room.width()));
            }
            y += metrics.lineSpacing();
        }
    }

private:
    void Measure() {
        const QFontMetrics metrics = fontMetrics();
        starts = ColumnStarts(lines, metrics, 3 * metrics.averageCharWidth());
        int widest = 0;
        for (const QString& line : lines) {
            QStringList cells = line.split('\t');
            while (cells.size() > 1 && cells.back().isEmpty()) cells.removeLast();
            widest = std::max(widest, starts[std::size_t(cells.size() - 1)] + metrics.horizontalAdvance(cells.back()));
        }
        // As much room on the right as the box leaves on the left.
        wanted = QSize(widest + 15, int(lines.size()) * metrics.lineSpacing());
    }

    QStringList lines;
    std::vector<int> starts;
    QSize wanted;
};

QRect AvailableScreen() {
    QScreen* screen =
        platform.window && platform.window->screen() ? platform.window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A window manager's title bar holds the title beside an icon and three
// buttons: a box narrower than that shows its title cut (an empty Hall of
// Fame is a narrow table).
int TitleRoom(const QString& title) {
    const QFontMetrics metrics(QApplication::font());
    // A bold title font is up to a fifth wider.
    return metrics.horizontalAdvance(title) * 6 / 5 + 8 * metrics.height();
}

// QMessageBox wraps every text at about half the screen. A line of prose
// may take up to five eighths of the screen instead, so that a sentence
// a little longer than that half stays whole; and a table would break into
// pieces: a text with tabs is shown by a ColumnText instead of the box's
// label (which keeps the text, unchanged), and the box grows to hold it, as
// far as the screen allows.
class GameMessageBox : public QMessageBox {
public:
    GameMessageBox(const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(NoIcon, title, text, buttons), titleRoom(TitleRoom(title)) {
        setTextFormat(Qt::PlainText);
        // Plain words on the buttons, as the rest of the game's dialogs.
        for (QAbstractButton* button : this->buttons()) button->setIcon(QIcon());
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (!label) return;
        if (!text.contains('\t')) {
            // The exact width, rounded up: a line a fraction of a pixel wider
            // than its rounded width would lose its last word.
            const QFontMetricsF metrics(label->font());
            qreal exact = 0;
            for (const QString& line : text.split('\n')) exact = std::max(exact, metrics.horizontalAdvance(line));
            const int longest = int(std::ceil(exact));
            // Never beyond the width at which the box would break words
            // (its own rule), less the box's margins.
            const int screen = AvailableScreen().width();
            const int unbroken = screen <= 1024 ? screen : std::min(screen - 480, 1000);
            const int most = std::min(screen * 5 / 8, unbroken) - 60;
            label->setMinimumWidth(std::max(std::min(longest, most), titleRoom));
            return;
        }
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int index = grid ? grid->indexOf(label) : -1;
        if (index < 0) return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        table = new ColumnText(text, this);
        grid->addWidget(table, row, column, rows, columns);
        label->hide();
    }

protected:
    // The box fits itself to half the screen whenever it is shown or its
    // layout changes; the table's own fit comes after that.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        FitTable();
    }
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) FitTable();
        return handled;
    }

private:
    void FitTable() {
        if (!table || !isVisible()) return;
        const QRect available = AvailableScreen();
        // Room for a window manager's frame.
        const QSize most = available.size() - QSize(16, 40);
        layout()->activate();
        QSize needed = layout()->totalMinimumSize();
        if (needed.width() > most.width()) {
            // The table gives way, and its lines end in an ellipsis.
            table->setMaximumWidth(std::max(table->sizeHint().width() - (needed.width() - most.width()), 0));
            layout()->activate();
            needed = layout()->totalMinimumSize();
        }
        const QSize size(std::min(std::max({width(), needed.width(), titleRoom}), most.width()),
                         std::min(std::max(height(), needed.height()), most.height()));
        if (size == this->size()) return;
        setFixedSize(size);
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    int titleRoom;
    ColumnText* table = nullptr;
};

// Set by EndModalBoxes, from any thread.
std::atomic<bool> boxesEnded{false};

int RunBox(const std::string& title, const std::string& text, QMessageBox::StandardButtons buttons) {
    if (boxesEnded) return QMessageBox::NoButton;
    ShowProgramIcon();
    // No owner window: the box is modal for the whole program instead.
    GameMessageBox box(ToQString(title), ToQString(text), buttons);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) { RunBox(title, text, QMessageBox::Ok); }

bool AskYesNo(const std::string& title, const std::string& text) {
    return RunBox(title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void EndModalBoxes() {
    boxesEnded = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // On the main thread, inside whichever loop runs: each box's own loop
    // returns once this has run.
    QMetaObject::invokeMethod(
        app,
        [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (dialog && dialog->isVisible() && dialog->isModal()) dialog->reject();
            }
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- table dialogs

namespace {

// A button's result: past QDialog's Accepted and Rejected.
constexpr int FIRST_BUTTON_RESULT = 100;

// The whole table without scroll bars, as far as room allows; beyond it the
// table scrolls.
QTableWidget* MakeTable(const TableDialog& d, QWidget* parent, QSize room) {
    auto* table = new QTableWidget(int(d.rows.size()), int(d.headings.size()), parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    QStringList headings;
    for (const std::string& heading : d.headings) headings << ToQString(heading);
    table->setHorizontalHeaderLabels(headings);
    for (int column = 0; column < table->columnCount(); ++column) {
        const Qt::Alignment across = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
        table->horizontalHeaderItem(column)->setTextAlignment(across | Qt::AlignVCenter);
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const std::vector<std::string>& cells = d.rows[std::size_t(row)];
        for (int column = 0; column < table->columnCount() && std::size_t(column) < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(ToQString(cells[std::size_t(column)]));
            item->setTextAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    const int frame = 2 * table->frameWidth();
    int width = frame, height = frame + table->horizontalHeader()->height();
    for (int column = 0; column < table->columnCount(); ++column) width += table->columnWidth(column);
    for (int row = 0; row < table->rowCount(); ++row) height += table->rowHeight(row);
    table->setMinimumSize(std::min(width, room.width()), std::min(height, room.height()));
    table->setMaximumSize(width, height);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return table;
}

}  // namespace

int ShowTableDialog(const TableDialog& d) {
    if (boxesEnded) return TABLE_DIALOG_CANCELLED;
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Modal for the whole program, as the boxes are.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(ToQString(d.title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Room for a window manager's frame, the texts and the buttons.
    const QSize room = AvailableScreen().size() - QSize(64, 200);
    if (!d.text.empty()) {
        auto* text = new ColumnText(ToQString(d.text), &dialog);
        // A painted text: its words for screen readers, and for tests.
        text->setObjectName("tableDialogText");
        text->setAccessibleName(ToQString(d.text));
        layout->addWidget(text);
    }
    QTableWidget* table = d.headings.empty() ? nullptr : MakeTable(d, &dialog, room);
    if (table) layout->addWidget(table);
    if (!d.note.empty()) {
        auto* note = new QLabel(ToQString(d.note), &dialog);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        // As wide as the table, or the title, never a narrow column.
        note->setFixedWidth(std::max(table ? table->minimumWidth() : 0, TitleRoom(ToQString(d.title))));
        layout->addWidget(note);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        auto* button = new QPushButton(ToQString(d.buttons[i]), &dialog);
        button->setAutoDefault(false);
        button->setDefault(int(i) == d.defaultButton);
        const int result = FIRST_BUTTON_RESULT + int(i);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        buttons->addWidget(button);
        if (int(i) == d.defaultButton) button->setFocus();
    }
    layout->addLayout(buttons);
    dialog.setMinimumWidth(TitleRoom(ToQString(d.title)));
    const int result = dialog.exec();
    return result >= FIRST_BUTTON_RESULT ? result - FIRST_BUTTON_RESULT : TABLE_DIALOG_CANCELLED;
}

// ---------------------------------------------------------------- file dialogs

namespace {

bool ChooseFile(std::filesystem::path& path, const std::string& filterName, bool save) {
    if (boxesEnded) return false;
    QFileDialog dialog(platform.window.get());
    // Qt's own dialog: the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setNameFilter(ToQString(filterName) + " (*.sav)");
    dialog.setDefaultSuffix("sav");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (path.empty()) {
        dialog.setDirectory(QDir::current());
    } else if (!path.has_filename()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(path.string())));
    } else {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(path.string())));
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return false;
    path = std::filesystem::path(QFile::encodeName(files.front()).toStdString());
    return true;
}

}  // namespace

bool ChooseFileToSave(std::filesystem::path& path, const std::string& filterName) {
    return ChooseFile(path, filterName, true);
}

bool ChooseFileToOpen(std::filesystem::path& path, const std::string& filterName) {
    return ChooseFile(path, filterName, false);
}

// ---------------------------------------------------------------- template dialogs

namespace {

class TemplateDialog : public QDialog {
public:
    TemplateDialog(QWidget* parent, const DialogTemplate& dialog, DialogProc proc, DialogHandle handle);
    DialogProc proc;
    DialogHandle handle;
    int defaultId = 0;
    bool ended = false;
    std::map<int, QWidget*> controls;

    void Send(int controlId) {
        if (proc) proc(handle, DialogEvent::Command, controlId);
    }
    // Escape and the close box ask the dialog procedure; only CloseDialog closes.
    void reject() override { Send(DIALOG_CANCEL); }
    void accept() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier && defaultId == 0) {
            Send(DIALOG_OK);
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

std::map<DialogHandle, QPointer<TemplateDialog>> dialogs;
DialogHandle nextHandle = 1;

TemplateDialog* Find(DialogHandle handle) {
    auto it = dialogs.find(handle);
    return it == dialogs.end() ? nullptr : it->second.data();
}

QWidget* FindControl(DialogHandle handle, int id) {
    TemplateDialog* dialog = Find(handle);
    if (!dialog) return nullptr;
    auto it = dialog->controls.find(id);
    return it == dialog->controls.end() ? nullptr : it->second;
}

// Dialog units: a quarter of the average character width across, an eighth
// of the font height down.
struct DialogUnits {
    int baseX;
    int baseY;
    int X(int units) const { return (units * baseX + 2) / 4; }
    int Y(int units) const { return (units * baseY + 4) / 8; }
};

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Rounded up, not to the nearest: the layouts were drawn for a narrower
    // font than the desktop's, and a label cut short is worse than a few
    // pixels of room ("Измерение 6:" must fit its column).
    const int average = (metrics.horizontalAdvance(letters) + 51) / 52;
    return {std::max(average, 1), std::max(metrics.height(), 1)};
}

// Room for a second line of text: a control lower than that keeps its text
// on one line, where wrapping would only hide the rest below its edge.
bool HoldsTwoLines(const QFont& font, int height) { return height >= 2 * QFontMetrics(font).lineSpacing(); }

// A check box as the dialog templates mean it: a click anywhere on the
// control toggles it, and its text wraps beside the box when the control
// has room for two lines (QCheckBox alone never wraps).
class TemplateCheckBox : public QCheckBox {
public:
    TemplateCheckBox(const QString& text, QWidget* parent, bool wrap) : QCheckBox(text, parent), wrap(wrap) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* event) override {
        if (!wrap) {
            QCheckBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString label = option.text;
        option.text.clear();
        option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_CheckBox, option);
        option.text = label;
        const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        painter.drawItemText(room, flags, option.palette, isEnabled(), label, QPalette::WindowText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = fontMetrics().boundingRect(room, flags, label).adjusted(-1, 0, 1, 0) & rect();
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    bool wrap;
};

// An edit box's limit in code points: what is typed or pasted past it is
// cut before it reaches the box's text (QLineEdit's own limit counts UTF-16
// units, so it would take only three characters outside the first plane).
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int most, QObject* parent) : QValidator(parent), most(most) {}
    State validate(QString& input, int& pos) const override {
        std::u16string text(reinterpret_cast<const char16_t*>(input.utf16()), std::size_t(input.size()));
        std::size_t caret = std::size_t(std::max(pos, 0));
        if (FitTypedText(text, caret, most)) {
            input = QString::fromUtf16(text.data(), qsizetype(text.size()));
            pos = int(caret);
        }
        return Acceptable;
    }

private:
    int most;
};

// A number box refuses every key and paste but digits.
class DigitsOnly : public QValidator {
public:
    explicit DigitsOnly(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c < u'0' || c > u'9') return Invalid;
        return Acceptable;
    }
};

Qt::WindowFlags FlagsOf(DialogFrame frame) {
    switch (frame) {
        case DialogFrame::CaptionWithClose:
            return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        case DialogFrame::CaptionNoClose: return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        case DialogFrame::Popup: return Qt::Tool | Qt::FramelessWindowHint;
    }
    return Qt::Dialog;
}

TemplateDialog::TemplateDialog(QWidget* parent, const DialogTemplate& t, DialogProc p, DialogHandle h)
    : QDialog(parent, FlagsOf(t.frame)), proc(p), handle(h) {
    setWindowTitle(QString::fromUtf8(t.title ? t.title : ""));
    const DialogUnits units = UnitsOf(font());
    setFixedSize(units.X(t.width), units.Y(t.height));
    // Group boxes first, so the controls inside them lie on top.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < t.controlCount; ++i) {
            const DialogControl& c = t.controls[i];
            if ((c.kind == ControlKind::GroupBox) != (pass == 0)) continue;
            const QString text = QString::fromUtf8(c.text ? c.text : "");
            QWidget* widget = nullptr;
            const int id = c.id;
            switch (c.kind) {
                case ControlKind::Label:
                case ControlKind::CentredLabel:
                case ControlKind::ValueField: {
                    auto* label = new QLabel(text, this);
                    label->setTextFormat(Qt::PlainText);
                    label->setWordWrap(c.kind != ControlKind::ValueField && HoldsTwoLines(font(), units.Y(c.height)));
                    const Qt::Alignment across = c.kind == ControlKind::Label          ? Qt::AlignLeft
                                                 : c.kind == ControlKind::CentredLabel ? Qt::AlignHCenter
                                                                                       : Qt::AlignRight;
                    label->setAlignment(across | Qt::AlignTop);
                    widget = label;
                    break;
                }
                case ControlKind::PushButton:
                case ControlKind::DefaultButton: {
                    auto* button = new QPushButton(text, this);
                    button->setAutoDefault(false);
                    if (c.kind == ControlKind::DefaultButton) {
                        button->setDefault(true);
                        defaultId = id;
                    }
                    QObject::connect(button, &QPushButton::clicked, this, [this, id] { Send(id); });
                    widget = button;
                    break;
                }
                case ControlKind::CheckBox: {
                    auto* box = new TemplateCheckBox(text, this, HoldsTwoLines(font(), units.Y(c.height)));
                    QObject::connect(box, &QCheckBox::clicked, this, [this, id] { Send(id); });
                    widget = box;
                    break;
                }
                case ControlKind::GroupBox: widget = new QGroupBox(text, this); break;
                case ControlKind::EditBox:
                case ControlKind::NumberBox: {
                    auto* edit = new QLineEdit(text, this);
                    if (c.kind == ControlKind::NumberBox) {
                        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        edit->setValidator(new DigitsOnly(edit));
                    }
                    QObject::connect(edit, &QLineEdit::textChanged, this, [this, id] {
                        if (proc) proc(handle, DialogEvent::TextChanged, id);
                    });
                    widget = edit;
                    break;
                }
            }
            widget->setGeometry(units.X(c.x), units.Y(c.y), units.X(c.width), units.Y(c.height));
            if (id != 0 && id != -1) controls[id] = widget;
        }
    }
}

TemplateDialog* MakeDialog(const DialogTemplate& t, DialogProc proc) {
    const DialogHandle handle = nextHandle++;
    auto* dialog = new TemplateDialog(platform.window.get(), t, proc, handle);
    dialogs[handle] = dialog;
    return dialog;
}

}  // namespace

int RunModalDialog(const DialogTemplate& t, DialogProc proc) {
    // Owned here: it lives exactly as long as its nested loop.
    std::unique_ptr<TemplateDialog> dialog(MakeDialog(t, proc));
    const DialogHandle handle = dialog->handle;
    dialog->setWindowModality(Qt::ApplicationModal);
    if (proc) proc(handle, DialogEvent::Init, 0);
    // The procedure decides, as for Escape; a dialog that stays is not run.
    if (boxesEnded && !dialog->ended) dialog->reject();
    const int result = dialog->ended || boxesEnded ? dialog->result() : dialog->exec();
    dialogs.erase(handle);
    return result;
}

void CloseDialog(DialogHandle handle, int result) {
    TemplateDialog* dialog = Find(handle);
    if (!dialog) return;
    dialog->ended = true;
    dialog->setResult(result);
    dialog->done(result);
}

DialogHandle OpenModelessDialog(const DialogTemplate& t, DialogProc proc) {
    if (!platform.window) return 0;
    TemplateDialog* dialog = MakeDialog(t, proc);
    dialog->setModal(false);
    if (proc) proc(dialog->handle, DialogEvent::Init, 0);
    dialog->show();
    return dialog->handle;
}

void DestroyDialog(DialogHandle handle) {
    TemplateDialog* dialog = Find(handle);
    dialogs.erase(handle);
    // Later, not now: the call may come from inside the dialog's own handler.
    if (dialog) {
        dialog->hide();
        dialog->deleteLater();
    }
}

void CloseAllDialogs() {
    for (auto& [handle, dialog] : dialogs)
        if (dialog && !dialog->isModal()) delete dialog.data();
    dialogs.clear();
}

void MoveDialog(DialogHandle handle, int32_t screenX, int32_t screenY) {
    if (TemplateDialog* dialog = Find(handle)) dialog->move(screenX, screenY);
}

void SetDialogTitle(DialogHandle handle, const std::string& text) {
    if (TemplateDialog* dialog = Find(handle)) dialog->setWindowTitle(ToQString(text));
}

void SetDialogItemText(DialogHandle handle, int id, const std::string& text) {
    QWidget* widget = FindControl(handle, id);
    const QString q = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(q);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(q);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(q);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(q);
}

std::string DialogItemText(DialogHandle handle, int id) {
    QWidget* widget = FindControl(handle, id);
    if (auto* label = qobject_cast<QLabel*>(widget)) return FromQString(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQString(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return FromQString(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return FromQString(edit->text());
    return {};
}

void EnableDialogItem(DialogHandle handle, int id, bool enabled) {
    if (QWidget* widget = FindControl(handle, id)) widget->setEnabled(enabled);
}

bool IsDialogItemChecked(DialogHandle handle, int id) {
    auto* box = qobject_cast<QCheckBox*>(FindControl(handle, id));
    return box && box->isChecked();
}

void SetDialogItemChecked(DialogHandle handle, int id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(FindControl(handle, id))) box->setChecked(checked);
}

void FocusDialogItem(DialogHandle handle, int id) {
    QWidget* widget = FindControl(handle, id);
    if (!widget) return;
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void LimitDialogItemText(DialogHandle handle, int id, int maxCharacters) {
    auto* edit = qobject_cast<QLineEdit*>(FindControl(handle, id));
    if (!edit) return;
    // Digits are one UTF-16 unit each: the box's own limit counts them right.
    if (dynamic_cast<const DigitsOnly*>(edit->validator()))
        edit->setMaxLength(maxCharacters);
    else
        edit->setValidator(new CharacterLimit(maxCharacters, edit));
}
