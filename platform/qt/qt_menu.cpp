// The menu bar built from the tree description, captions and check marks.
#include <QActionEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/menu_places.h"
#include "platform/qt/qt_internal.h"
#include "platform/text_fit.h"

namespace {

// The menu bar lives in two tables that BuildMenuBarNow fills from the entry tree: topItems by
// position on the bar, commandActions by command id. The caption and check mark calls find their
// targets there, and clicks go out through SendCommand. The pointers own nothing. An information
// item has only info set, a plain command only action, and a menu both action and menu.
struct TopItem {
    QAction* action = nullptr;  // a menu's title action, or a command on the bar
    QMenu* menu = nullptr;      // the menu it opens
    InfoItem* info = nullptr;   // the information item
};

std::vector<TopItem> topItems;
// A command may stand in several places, so one id can have several actions. The information item
// is no action and is missing here, which is why the calls by id look at it separately.
std::multimap<int, QAction*> commandActions;

void SendCommand(int commandId) {
    if (platform.handlers.command) platform.handlers.command(commandId);
}

}  // namespace

QString ElideText(const QString& text, const QFontMetrics& metrics, int width) {
    const auto measure = [&metrics](const std::string& utf8) { return metrics.horizontalAdvance(ToQString(utf8)); };
    // The std::string argument picks the other overload, so this is no recursion.
    return ToQString(ElideText(FromQString(text), width, measure));
}

// ---------------------------------------------------------------- info item

InfoItem::InfoItem(QWidget* parent, int id) : QWidget(parent), commandId(id) {
    setObjectName("infoItem");
    // With this attribute on, clicks would pass through to the bar and mouseReleaseEvent would not
    // run.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Fits the whole caption anew each time, so text cut on a narrow bar comes back when the bar
// widens. It reads width(), so any new geometry must be set first.
void InfoItem::Refit() {
    // The same padding the style gives the menu titles on its left.
    const int padding = style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this) + 8;
    // Cut at a word: "Closed: 5+2 fla…" reads as a fault.
    const QFontMetrics metrics = fontMetrics();
    const auto measure = [&metrics](const std::string& utf8) { return metrics.horizontalAdvance(ToQString(utf8)); };
    const QString fitted = ToQString(ElideAtWords(FromQString(caption), std::max(0, width() - padding), measure));
    if (fitted != shown) {
        shown = fitted;
        update();
    }
}

void InfoItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// The position check lets the player drag off the item before letting go, and nothing is sent.
void InfoItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) SendCommand(commandId);
}

// ---------------------------------------------------------------- bar

GameMenuBar::GameMenuBar(QWidget* parent) : QMenuBar(parent) {}

// Gives the information item the room right of the last visible title. With titles ending at 180,
// a bar 400 wide and a margin of 2, it starts at 180 and is 218 wide. When the titles fill the bar
// the width is 0, not negative.
void GameMenuBar::PlaceInfoItem() {
    if (!info) return;
    int right = 0;
    for (QAction* action : actions()) {
        if (!action->isVisible()) continue;
        const QRect r = actionGeometry(action);
        // QRect::right() is one less than left plus width: for left 100 and width 80 it gives 179,
        // and the item would overlap the title by a pixel.
        if (r.isValid()) right = std::max(right, r.left() + r.width());
    }
    const int margin = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this) +
                       style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int height = std::max(sizeHint().height() - 2 * margin, fontMetrics().height());
    info->setGeometry(right, margin, std::max(0, width() - right - margin), height);
    info->Refit();
    info->raise();
}

void GameMenuBar::resizeEvent(QResizeEvent* event) {
    QMenuBar::resizeEvent(event);
    PlaceInfoItem();
}

void GameMenuBar::actionEvent(QActionEvent* event) {
    // The base class goes first, because PlaceInfoItem reads the action list and geometry it keeps
    // up to date.
    QMenuBar::actionEvent(event);
    PlaceInfoItem();
}

bool GameMenuBar::event(QEvent* event) {
    const bool result = QMenuBar::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutRequest)
        PlaceInfoItem();
    return result;
}

// ---------------------------------------------------------------- building

void ForgetMenus() {
    topItems.clear();
    commandActions.clear();
}

// Needs platform.window. Captions and shortcuts are turned into Qt strings and ids are copied, so
// the actions keep no pointer into entries.
void BuildMenuBarNow(const MenuEntry* entries, int count) {
    GameMenuBar* bar = platform.window->bar;
    bar->clear();
    ForgetMenus();
    if (bar->info) {
        delete bar->info;
        // PlaceInfoItem runs on every action added below and must not meet the deleted item; the
        // new tree may also have none.
        bar->info = nullptr;
    }
    // The menu each entry opens, by entry.
    std::vector<QMenu*> menus(std::size_t(std::max(count, 0)), nullptr);
    // A menu must come before its contents: if entry 0 opens a menu on the bar, menus[0] is set,
    // and entry 1 with parent 0 is then added to it.
    for (const MenuPlace& place : PlaceMenuEntries(entries, count)) {
        const MenuEntry& e = entries[place.entry];
        const QString caption = e.caption ? QString::fromUtf8(e.caption) : QString();
        const int id = e.commandId;
        if (place.parent < 0) {
            TopItem item;
            if (place.kind == MenuPlaceKind::OpensMenu) {
                item.menu = menus[std::size_t(place.entry)] = bar->addMenu(caption);
                item.action = item.menu->menuAction();
            } else if (place.kind == MenuPlaceKind::InfoItem) {
                bar->info = new InfoItem(bar, id);
                bar->info->caption = caption;
                item.info = bar->info;
                bar->info->show();
            } else {
                item.action = bar->addAction(caption);
                QObject::connect(item.action, &QAction::triggered, [id] { SendCommand(id); });
                commandActions.emplace(id, item.action);
            }
            // The information item is counted too, so positions match the order of the top-level
            // entries.
            topItems.push_back(item);
            continue;
        }
        QMenu* parent = menus[std::size_t(place.parent)];
        if (place.kind == MenuPlaceKind::Separator) {
            parent->addSeparator();
        } else if (place.kind == MenuPlaceKind::OpensMenu) {
            menus[std::size_t(place.entry)] = parent->addMenu(caption);
        } else {
            QAction* action = parent->addAction(caption);
            action->setCheckable(e.checkable);
            if (e.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            // The game sets every mark itself; a click only sends the command.
            QObject::connect(action, &QAction::triggered, [action, id] {
                // Qt has already flipped a checkable action when triggered arrives, so this flips
                // it back. It must precede SendCommand, or it would undo a mark the handler sets.
                action->setChecked(!action->isChecked());
                SendCommand(id);
            });
            commandActions.emplace(id, action);
        }
    }
    // Creating the information item adds no action and so causes no actionEvent; if it comes last,
    // this call alone places it.
    bar->PlaceInfoItem();
}

void BuildMenuBar(const MenuEntry* entries, int count) {
    if (!platform.window) {
        // Only the pointer is kept, so the entries must live until the window's bar is built. A
        // second early call replaces the first.
        platform.pendingMenu = entries;
        platform.pendingMenuCount = count;
        return;
    }
    BuildMenuBarNow(entries, count);
}

void SetCommandCaption(int commandId, const std::string& caption) {
    if (!platform.window) return;
    GameMenuBar* bar = platform.window->bar;
    if (bar->info && bar->info->commandId == commandId) {
        bar->info->caption = ToQString(caption);
        bar->info->Refit();
    }
    auto [first, last] = commandActions.equal_range(commandId);
    // A new title on the bar reaches actionEvent, which moves the information item to fit.
    for (auto it = first; it != last; ++it) it->second->setText(ToQString(caption));
}

void SetTopLevelCaption(int position, const std::string& caption) {
    if (position < 0 || position >= int(topItems.size())) return;
    TopItem& item = topItems[std::size_t(position)];
    if (item.info) {
        item.info->caption = ToQString(caption);
        item.info->Refit();
    } else if (item.action) {
        item.action->setText(ToQString(caption));
    }
}

// Separators count in entryPosition: with a command, a separator and a command, the last is 2, and
// position 1 is left alone.
void SetSubmenuCaption(int topPosition, int entryPosition, const std::string& caption) {
    if (topPosition < 0 || topPosition >= int(topItems.size())) return;
    QMenu* menu = topItems[std::size_t(topPosition)].menu;
    if (!menu) return;
    const QList<QAction*> entries = menu->actions();
    if (entryPosition < 0 || entryPosition >= entries.size()) return;
    QAction* action = entries[entryPosition];
    if (!action->isSeparator()) action->setText(ToQString(caption));
}

void SetCommandChecked(int commandId, bool checked) {
    auto [first, last] = commandActions.equal_range(commandId);
    for (auto it = first; it != last; ++it) {
        // Only a marked item is checkable, so an unmarked one shows no empty
        // box, just as the game's menus have always looked.
        it->second->setCheckable(checked);
        it->second->setChecked(checked);
    }
}

bool IsCommandChecked(int commandId) {
    auto it = commandActions.find(commandId);
    return it != commandActions.end() && it->second->isChecked();
}

// Gives the information item's whole caption, even where the bar shows it cut. An unknown id gives
// an empty string.
std::string CommandCaption(int commandId) {
    if (platform.window && platform.window->bar->info && platform.window->bar->info->commandId == commandId)
        return FromQString(platform.window->bar->info->caption);
    auto it = commandActions.find(commandId);
    return it != commandActions.end() ? CaptionAsShown(FromQString(it->second->text())) : std::string();
}

void RedrawMenuBar() {
    if (!platform.window) return;
    GameMenuBar* bar = platform.window->bar;
    bar->PlaceInfoItem();
    // Inside the board's paint another widget may only be scheduled: a
    // nested paint breaks the painter the toolkit shares between widgets.
    if (platform.window->board->painting) {
        // This only queues the paint, which runs after the board's own has ended.
        bar->update();
        if (bar->info) bar->info->update();
        return;
    }
    // At once: level generation calls this from inside a long handler.
    bar->repaint();
    if (bar->info) bar->info->repaint();
}

// What the bar shows, for tests: top-level captions and the info text.
std::string MenuBarItemText(int position) {
    if (position < 0 || position >= int(topItems.size())) return {};
    const TopItem& item = topItems[std::size_t(position)];
    // The text as fitted, so it changes with the bar's width, unlike CommandCaption.
    if (item.info) return FromQString(item.info->shown);
    return item.action ? CaptionAsShown(FromQString(item.action->text())) : std::string();
}
