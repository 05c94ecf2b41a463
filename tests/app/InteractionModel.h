// The reference model of the whole interaction, shared by the interaction model tests on the
// offscreen platform (tst_InteractionModel.cpp) and on a real X server under real window
// managers (x11/tst_InteractionModelX11.cpp): the product's option groups as the description
// lays them out, what the user should see (State), and the design's rules for circles, popups,
// menu items, tour and option rules (Model). Where window managers decide differently from
// the offscreen platform (which window becomes active when the active one hides, minimising),
// the driver tells the model which rules hold.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "TThreeJumper.h"

#include <functional>

using Jumpers::jsLeft;
using Jumpers::jsOpen;
using Jumpers::jsRight;
using Jumpers::TJumperState;

namespace {

// ---- the product's groups as the description lays them out

enum Group { Pull = 0, High = 1 };
constexpr int GroupCount = 2;
constexpr int CircleCount = 6;
const char *const CircleNames[CircleCount] = {"PullHighlight0", "PullHighlight1", "PullHighlight2",
                                              "PullHighlight3", "PullHighlight4", "HighHighlight"};
const char *const GroupNames[GroupCount] = {"Pull Down/Up", "High Level"};
const char *const ItemCaptions[GroupCount] = {"&Pull Down/Up", "&High Level"};

int groupOf(int circle) { return circle < 5 ? Pull : High; }
// The Settings items are bound to the first circle of each group to paint, the first in the
// description's order; the tour starts at PullHighlight0, the board image's First.
int boundCircle(int group) { return group == Pull ? 0 : 5; }

// The logic-high jumpers from left to right: 1.8V, 2.5V, 3.3V, 5V.
const char *const HighJumperNames[4] = {"High18Jumper", "High25Jumper", "High33Jumper", "High50Jumper"};
const char *const HighVolts[4] = {"1.8V", "2.5V", "3.3V", "5V"};
// The combo box lists the voltages from high to low: item 3 - j for jumper j.
const char *const HighItems[4] = {"High 5V", "High 3.3V", "High 2.5V", "High 1.8V"};
const char *const PullItems[3] = {"Pull Up", "Pull Down", "Floating"};

int pullItemOf(TJumperState state) { return state == jsRight ? 0 : state == jsLeft ? 1 : 2; }
TJumperState pullStateOf(int item) { return item == 0 ? jsRight : item == 1 ? jsLeft : jsOpen; }
const char *stateName(TJumperState s) { return s == jsOpen ? "jsOpen" : s == jsLeft ? "jsLeft" : "jsRight"; }

// Any: the window manager picks which window becomes active (after the active one hides on a
// real desktop); the model learns the pick from the program.
enum class Win { None, Main, PullPopup, HighPopup, Help, Other, Any };
const char *winName(Win w)
{
    switch (w) {
    case Win::None: return "none";
    case Win::Main: return "main window";
    case Win::PullPopup: return "Pull Down/Up popup";
    case Win::HighPopup: return "High Level popup";
    case Win::Help: return "instructions window";
    case Win::Other: return "another window";
    case Win::Any: return "the window manager's pick";
    }
    return "?";
}
Win popupWin(int group) { return group == Pull ? Win::PullPopup : Win::HighPopup; }

// ---- what the user should see

struct GroupState
{
    bool built = false;
    int holder = -1; // the circle that built the popup and holds it
    bool lit = false;
    bool pinned = false; // the holder's Pinned; the others are never pinned
    bool shown = false;
    bool closeOnLeave = false;
    bool checked = false;
};

struct State
{
    GroupState groups[GroupCount];
    TJumperState pull = jsRight;
    int high = 3; // index of the closed logic-high jumper, 5V at start
    QString pullText; // the combo boxes' texts
    QString highText;
    bool helpShown = true;
    Win active = Win::Help;
};

// Every difference between the model and the program, one entry each.
QStringList differences(const State &model, const State &program)
{
    QStringList out;
    auto add = [&](const QString &what, const QString &m, const QString &p) {
        if (m != p)
            out << QStringLiteral("%1: model says %2, program has %3").arg(what, m, p);
    };
    for (int g = 0; g < GroupCount; ++g) {
        const GroupState &m = model.groups[g], &p = program.groups[g];
        const QString group = QLatin1String(GroupNames[g]);
        const auto holder = [](const GroupState &s) { return s.built ? QLatin1String(CircleNames[s.holder]) : QLatin1String("none"); };
        add(group + QStringLiteral(" popup held by"), holder(m), holder(p));
        add(group + QStringLiteral(" lit"), QString::number(m.lit), QString::number(p.lit));
        add(group + QStringLiteral(" pinned"), QString::number(m.pinned), QString::number(p.pinned));
        add(group + QStringLiteral(" popup shown"), QString::number(m.shown), QString::number(p.shown));
        add(group + QStringLiteral(" CloseOnLeave"), QString::number(m.closeOnLeave), QString::number(p.closeOnLeave));
        add(group + QStringLiteral(" item checked"), QString::number(m.checked), QString::number(p.checked));
    }
    add(QStringLiteral("PullJumper"), QLatin1String(stateName(model.pull)), QLatin1String(stateName(program.pull)));
    add(QStringLiteral("closed logic-high jumper"), QLatin1String(HighVolts[model.high]),
        program.high < 0 ? QStringLiteral("none or several") : QLatin1String(HighVolts[program.high]));
    add(QStringLiteral("PullCombo"), u'"' + model.pullText + u'"', u'"' + program.pullText + u'"');
    add(QStringLiteral("HighCombo"), u'"' + model.highText + u'"', u'"' + program.highText + u'"');
    add(QStringLiteral("instructions window shown"), QString::number(model.helpShown), QString::number(program.helpShown));
    if (model.active != Win::Any)
        add(QStringLiteral("active window"), QLatin1String(winName(model.active)), QLatin1String(winName(program.active)));
    return out;
}

// The reference model: the design's rules for circles, popups, menu items, tour and option
// rules, over the offscreen platform's activation rules or, with managerPicksNext, a window
// manager's (it activates a window of its choice when the active one hides). Popup rectangles are the program's,
// learnt when a popup is built; the model needs them to tell whether the pointer is inside.
class Model
{
public:
    State s;
    QRect rect[GroupCount];
    bool managerPicksNext = false;

    // The pointer entered circle k (param 0): the group lights and its popup opens.
    void enter(int k)
    {
        GroupState &g = s.groups[groupOf(k)];
        if (g.lit)
            return;
        g.lit = true;
        show(groupOf(k), k);
    }
    // The pointer left circle k for point at.
    void leave(int k, QPoint at)
    {
        const int group = groupOf(k);
        GroupState &g = s.groups[group];
        if (!g.lit || !g.built || g.pinned)
            return;
        if (insidePopup(group, at)) {
            g.closeOnLeave = true;
            pin(group);
        } else {
            close(group);
        }
    }
    // The pointer left a control of the popup (or the popup itself) for point at.
    void popupLeave(int group, QPoint at)
    {
        GroupState &g = s.groups[group];
        if (g.shown && g.closeOnLeave && !insidePopup(group, at))
            close(group);
    }
    // A click on circle k: OnClick is unassigned in the product, then Pin.
    void click(int k) { pin(groupOf(k)); }
    void pin(int group)
    {
        GroupState &g = s.groups[group];
        if (!g.built || !g.shown)
            return; // a hidden popup is not pinned
        g.pinned = true;
        g.checked = true;
        requestActivation(popupWin(group));
    }
    // The popup closes in any way: unchecked, not closing on leave, unlit, hidden.
    void close(int group)
    {
        GroupState &g = s.groups[group];
        g.checked = false;
        g.closeOnLeave = false;
        g.lit = false;
        hide(popupWin(group));
    }
    // The group's Settings item chosen, the pointer at point at.
    void menuItem(int group, QPoint at)
    {
        if (s.groups[group].checked) {
            close(group);
            return;
        }
        openAndPin(group, at);
    }
    // Previous or Next: the Settings menu holds the two groups, so both go to the other one.
    void step(int group, QPoint at)
    {
        close(group);
        openAndPin(1 - group, at);
    }
    // Start in the instructions window: it hides, and the board image hands its First circle
    // enter, click and leave.
    void startTour(QPoint at)
    {
        s.helpShown = false;
        hide(Win::Help);
        enter(boundCircle(Pull));
        click(boundCircle(Pull));
        leave(boundCircle(Pull), at);
    }
    // Help > "How to use this program".
    void showHelp()
    {
        s.helpShown = true;
        s.active = Win::Help;
    }
    // The window manager minimised window w. A minimised popup is off the screen: it closes as
    // it does in any other way, and its circle or menu item shows it again. The instructions
    // window is shown again by Help or by the window manager.
    void minimise(Win w)
    {
        if (w == Win::PullPopup || w == Win::HighPopup)
            close(w == Win::PullPopup ? Pull : High);
        else if (w == Win::Help && s.helpShown) {
            s.helpShown = false;
            hide(Win::Help);
        }
    }
    // The window manager restored the minimised instructions window and activated it, as a
    // taskbar does.
    void restoreHelp() { showHelp(); }
    // After a comparison: the window manager's pick, when the model left it open, is the
    // program's active window once there is one (a manager may take a moment to choose).
    void adopt(Win active)
    {
        if (s.active == Win::Any && active != Win::None && shown(active))
            s.active = active;
    }
    void activate(Win w) { requestActivation(w); }

    void clickPullJumper()
    {
        // The three-pin cycle with AllowOpen: open -> left -> right -> open.
        s.pull = s.pull == jsOpen ? jsLeft : s.pull == jsLeft ? jsRight : jsOpen;
        s.pullText = QLatin1String(PullItems[pullItemOf(s.pull)]);
    }
    void clickHighJumper(int j)
    {
        // A click on an open jumper closes it alone; a click on the closed one moves the cap
        // one place toward 1.8V, and from 1.8V back to 2.5V.
        static const int fromClosed[4] = {1, 0, 1, 2};
        s.high = j != s.high ? j : fromClosed[j];
        s.highText = QLatin1String(HighItems[3 - s.high]);
    }
    void pickPull(int item)
    {
        s.pullText = QLatin1String(PullItems[item]);
        s.pull = pullStateOf(item);
    }
    void pickHigh(int item)
    {
        s.highText = QLatin1String(HighItems[item]);
        s.high = 3 - item;
    }

    bool shown(Win w) const
    {
        switch (w) {
        case Win::Main: return true;
        case Win::PullPopup: return s.groups[Pull].shown;
        case Win::HighPopup: return s.groups[High].shown;
        case Win::Help: return s.helpShown;
        default: return false;
        }
    }

    std::function<void(const QString &)> fail;
    // Whether point at lies on the window manager's border around the group's popup, outside
    // its frame (KWin's borders for resizing reach beyond it); the popup's, as a person sees it.
    std::function<bool(int group, QPoint at)> onBorder;

private:
    void show(int group, int k)
    {
        GroupState &g = s.groups[group];
        if (!g.built) {
            g.built = true;
            g.holder = k;
            g.pinned = false;
            g.closeOnLeave = false;
            // The build focuses the panel, whose OnEnter gives the combo box the drawing's item.
            if (group == Pull)
                s.pullText = QLatin1String(PullItems[pullItemOf(s.pull)]);
            else
                s.highText = QLatin1String(HighItems[3 - s.high]);
        } else if (!g.shown) {
            g.pinned = false;
        }
        // Shown or shown again, the popup comes to the front as the active window.
        g.shown = true;
        s.active = popupWin(group);
    }
    void openAndPin(int group, QPoint at)
    {
        const int k = boundCircle(group);
        enter(k);
        pin(group);
        leave(k, at);
    }
    void requestActivation(Win w)
    {
        if (shown(w))
            s.active = w;
    }
    void hide(Win w)
    {
        if (w == Win::PullPopup || w == Win::HighPopup)
            s.groups[w == Win::PullPopup ? Pull : High].shown = false;
        if (s.active == w)
            s.active = managerPicksNext ? Win::Any : Win::None;
    }
    bool insidePopup(int group, QPoint at) const
    {
        if (rect[group].isNull() && fail)
            fail(QStringLiteral("the model needs the %1 popup's rectangle before it was built").arg(QLatin1String(GroupNames[group])));
        return rect[group].contains(at) || (onBorder && onBorder(group, at));
    }
};

} // namespace
