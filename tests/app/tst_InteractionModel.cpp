// A model-based random test of the whole interaction on the real main window, built from the
// program's own description and shown on the offscreen platform. A small reference model holds
// what the user should see: for each option group ("Pull Down/Up", the five linked circles,
// and "High Level") whether it is lit, pinned, its popup shown, closing on leave, checked in
// the Settings menu and active; the jumper drawings and combo boxes; the instructions window
// and which window is active. A seeded generator picks user actions, the driver applies each
// to the program the way the program receives it and to the model, and after every action the
// two are compared and the invariants below are checked.
//
// How the actions reach the program:
// - The pointer is one screen point. CursorPos() reads it (SetCursorPosSource). A move sends
//   QEvent::Leave to the widgets the pointer leaves, innermost first, and QEnterEvent to those
//   it enters, outermost first, as QApplication dispatches them between a window's widgets; the
//   widget under a point is the one QWidget::childAt finds in the topmost shown window there.
//   The offscreen platform has no real pointer over our windows, so it sends none of these.
//   A window frame (the popup's caption bar) belongs to the window manager: its widgets hear
//   nothing while the pointer is on it. When a window appears under or vanishes from under a
//   resting pointer, the driver sends what the window system would: leave the old widgets,
//   enter the new ones ("pointer follows" in the log).
// - Clicks are QTest::mouseClick on the real widgets (circles, jumpers, buttons). A click into
//   a window that is not active first activates it, as a click-to-focus window manager does.
// - Window activation by the window manager (a click, Alt+Tab) is QWidget::activateWindow, the
//   same request that reaches QWindowSystemInterface::handleWindowActivated on this platform;
//   the driver lets the event queue deliver it before the next input.
// - A combo box choice is the user's: a click opens the drop-down list, the pointer moves onto
//   an item and a click picks it, so the box raises `activated`.
// - A menu choice is the item's QAction::trigger(), what QMenu calls when the user picks the
//   item; with the mouse the pointer first goes to the menu bar, from the keyboard it stays.
// - A popup's close box is a QCloseEvent sent to its QWindow, what the platform delivers when
//   the window manager asks the window to close.
//
// What the offscreen platform does with activation, and the model follows: showing a hidden
// window activates it; hiding the active window leaves no window active; a request to
// activate a hidden window does nothing.
//
// Invariants checked after every action, besides model == program: exactly one logic-high
// jumper closed; each combo box empty until its panel was first entered, then showing the item
// of its drawing; no popup shown without its group lit; check marks exactly on the items of the
// groups whose popup is shown and pinned; every circle's PopupActive true exactly while its
// group's popup is the active window; a popup keeps the place and size it was built with.
//
// Left out on purpose: the ring images (pixel rules are tested per circle), moving and sizing
// popups, the cards and technical-support windows, keyboard focus moves with Tab, and the
// calibration cycle, which the product does not use.
//
// A failure names the seed, the step and the last actions. Environment, for replay and soak:
//   SETTINGS_MODEL_SEED   run only this seed (0 to 2147483647)
//   SETTINGS_MODEL_STEPS  steps per seed (default 1000; with a seed given, the failing step
//                         number replays up to the failure)
//   SETTINGS_MODEL_TRACE  1: print every action as it is applied
// for example, in the build folder:
//   QT_QPA_PLATFORM=offscreen SETTINGS_MODEL_SEED=7 SETTINGS_MODEL_STEPS=120 tests/app_tst_InteractionModel
// scripts/soak.sh runs many seeds for many steps this way.
#include "Application.h"
#include "Control.h"
#include "InteractionModel.h"
#include "Cursor.h"
#include "Startup.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <functional>
#include <random>

namespace {

// Drops the offscreen platform's notes that it cannot raise windows or grab the keyboard,
// which every popup and drop-down list would print.
QtMessageHandler previousHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

QPoint pointer(-1000, -1000);

// The variables the test reads, with the smallest value each takes.
struct Setting
{
    const char *name;
    int minimum;
};
const Setting SeedSetting{"SETTINGS_MODEL_SEED", 0};
const Setting StepsSetting{"SETTINGS_MODEL_STEPS", 1};

// A whole number from minimum to 2^31 - 1 from the environment; *given tells whether the
// variable is set, *valid whether it is unset or such a number.
int environmentNumber(const Setting &setting, bool *given, bool *valid = nullptr)
{
    const QByteArray value = qgetenv(setting.name);
    *given = !value.isEmpty();
    bool ok = false;
    const int number = value.toInt(&ok);
    ok = ok && number >= setting.minimum;
    if (valid)
        *valid = !*given || ok;
    return *given && ok ? number : 0;
}

// ---- the driver: one run of one seed over the real main window

class Run
{
public:
    Run(quint32 seed, bool trace) : m_seed(seed), m_trace(trace), m_rng(seed) {}
    ~Run()
    {
        if (m_form) {
            Application::instance()->setMainForm(nullptr);
            Application::instance()->setOnIdle({});
            delete m_form.data();
        }
    }

    // Builds and shows the main window, lets the first idle moment build the supporter's
    // windows and waits for the instructions window, as a user meets the program. The cards
    // window is closed with its Close button; the instructions window stays.
    QString start()
    {
        QString error;
        m_form = CreateMainForm(&error);
        if (!m_form)
            return error;
        Application::instance()->setMainForm(m_form);
        m_form->showForm();
        if (!QTest::qWaitForWindowExposed(m_form))
            return QStringLiteral("the main window was never exposed");
        TSetupSupporter *supporter = m_form->SetSup;
        if (!QTest::qWaitFor([&] { return supporter->HelpForm() && supporter->HelpForm()->isVisible(); }, 10000))
            return QStringLiteral("the instructions window did not appear");
        settle();
        if (TPCIForm *cards = supporter->PCIForm()) {
            QTest::mouseClick(cards->CloseButton(), Qt::LeftButton);
            settle();
        }
        for (int k = 0; k < CircleCount; ++k) {
            m_circles[k] = m_form->findChild<TBoardHighlight *>(QLatin1String(CircleNames[k]));
            if (!m_circles[k])
                return QStringLiteral("no circle %1").arg(QLatin1String(CircleNames[k]));
        }
        for (int j = 0; j < 4; ++j)
            m_highJumpers[j] = m_form->findChild<TTwoJumper *>(QLatin1String(HighJumperNames[j]));
        m_help = supporter->HelpForm();
        TMainMenu *menu = m_form->menu();
        for (int i = 0; i < menu->count(); ++i) {
            if (menu->item(i)->caption() == QLatin1String("&Settings"))
                m_settings = menu->item(i);
            if (menu->item(i)->caption() == QLatin1String("&Help"))
                m_helpMenu = menu->item(i);
        }
        if (!m_settings || m_settings->count() != 2 || !m_helpMenu)
            return QStringLiteral("the Settings and Help menus are not as the product has them");
        for (int g = 0; g < GroupCount; ++g)
            if (m_settings->item(g)->caption() != QLatin1String(ItemCaptions[g]))
                return QStringLiteral("Settings item %1 is %2").arg(g).arg(m_settings->item(g)->caption());
        m_model.fail = [this](const QString &why) { m_failure = why; };
        m_chain = chainAt(pointer);
        return check(QStringLiteral("start"));
    }

    // Runs the given number of steps; returns the first failure, or an empty string.
    QString walk(int steps)
    {
        for (m_step = 1; m_step <= steps; ++m_step) {
            const QString failure = randomAction();
            if (!failure.isEmpty())
                return failure;
        }
        return QString();
    }

private:
    // ---- the program's state as the model describes it

    TPopupForm *popupOf(int group) const
    {
        for (int k = 0; k < CircleCount; ++k)
            if (groupOf(k) == group && m_circles[k]->popup())
                return m_circles[k]->popup();
        return nullptr;
    }

    QRect outerRect(const QWidget *window) const
    {
        return QRect(Left(window), Top(window), Width(window), Height(window));
    }

    Win winOf(const QWidget *w) const
    {
        if (!w)
            return Win::None;
        if (w == m_form)
            return Win::Main;
        if (w == m_help)
            return Win::Help;
        for (int g = 0; g < GroupCount; ++g)
            if (w == popupOf(g))
                return popupWin(g);
        return Win::Other;
    }

    State observe(QStringList *broken) const
    {
        State p;
        for (int g = 0; g < GroupCount; ++g) {
            GroupState &gs = p.groups[g];
            int holders = 0;
            bool allLit = true, anyLit = false;
            for (int k = 0; k < CircleCount; ++k) {
                if (groupOf(k) != g)
                    continue;
                const TBoardHighlight *c = m_circles[k];
                if (c->popup()) {
                    ++holders;
                    gs.holder = k;
                }
                allLit = allLit && c->lit();
                anyLit = anyLit || c->lit();
            }
            if (holders > 1)
                *broken << QStringLiteral("%1: %2 circles hold a popup").arg(QLatin1String(GroupNames[g])).arg(holders);
            if (allLit != anyLit)
                *broken << QStringLiteral("%1: linked circles differ in Lit").arg(QLatin1String(GroupNames[g]));
            gs.lit = anyLit;
            gs.built = holders > 0;
            for (int k = 0; k < CircleCount; ++k)
                if (groupOf(k) == g && k != gs.holder && m_circles[k]->pinned())
                    *broken << QStringLiteral("%1 is pinned without holding the popup").arg(QLatin1String(CircleNames[k]));
            if (TPopupForm *popup = popupOf(g)) {
                gs.pinned = m_circles[gs.holder]->pinned();
                gs.shown = popup->isVisible();
                gs.closeOnLeave = popup->closeOnLeave();
            } else {
                gs.holder = -1;
            }
            gs.checked = m_settings->item(g)->checked();
        }
        p.pull = m_form->PullJumper->jumperState();
        int closed = 0;
        p.high = -1;
        for (int j = 0; j < 4; ++j)
            if (m_highJumpers[j]->closed()) {
                ++closed;
                p.high = j;
            }
        if (closed != 1)
            p.high = -1;
        p.pullText = m_form->PullCombo->currentText();
        p.highText = m_form->HighCombo->currentText();
        p.helpShown = m_help->isVisible();
        p.active = winOf(QApplication::activeWindow());
        if (p.active == Win::Other)
            *broken << QStringLiteral("the active window is %1 \"%2\"")
                           .arg(QLatin1String(QApplication::activeWindow()->metaObject()->className()),
                                QApplication::activeWindow()->windowTitle());
        return p;
    }

    // The invariants, on the program alone.
    QStringList invariants(const State &p) const
    {
        QStringList out;
        int closed = 0;
        for (TTwoJumper *j : m_highJumpers)
            closed += j->closed();
        if (closed != 1)
            out << QStringLiteral("%1 logic-high jumpers closed").arg(closed);
        const QString pullExpected = p.groups[Pull].built ? QLatin1String(PullItems[pullItemOf(p.pull)]) : QString();
        if (p.pullText != pullExpected)
            out << QStringLiteral("PullCombo shows \"%1\" for %2").arg(p.pullText, QLatin1String(stateName(p.pull)));
        const QString highExpected = p.groups[High].built && p.high >= 0 ? QLatin1String(HighItems[3 - p.high]) : QString();
        if (closed == 1 && p.highText != highExpected)
            out << QStringLiteral("HighCombo shows \"%1\" with %2 closed").arg(p.highText, QLatin1String(HighVolts[p.high]));
        for (int g = 0; g < GroupCount; ++g) {
            const GroupState &gs = p.groups[g];
            if (gs.shown && !gs.lit)
                out << QStringLiteral("%1 popup shown, group not lit").arg(QLatin1String(GroupNames[g]));
            if (gs.checked != (gs.shown && gs.pinned))
                out << QStringLiteral("%1 item %2 while its popup is %3 and %4")
                           .arg(QLatin1String(GroupNames[g]), gs.checked ? QStringLiteral("checked") : QStringLiteral("unchecked"),
                                gs.shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                gs.pinned ? QStringLiteral("pinned") : QStringLiteral("not pinned"));
            for (int k = 0; k < CircleCount; ++k)
                if (groupOf(k) == g && m_circles[k]->popupActive() != (p.active == popupWin(g)))
                    out << QStringLiteral("%1 PopupActive %2 while the active window is the %3")
                               .arg(QLatin1String(CircleNames[k])).arg(m_circles[k]->popupActive()).arg(QLatin1String(winName(p.active)));
            if (TPopupForm *popup = popupOf(g); popup && !m_model.rect[g].isNull() && outerRect(popup) != m_model.rect[g])
                out << QStringLiteral("%1 popup moved from its place").arg(QLatin1String(GroupNames[g]));
        }
        return out;
    }

    // Compares after one action; returns the failure report or an empty string.
    QString check(const QString &action)
    {
        remember(action);
        QStringList problems;
        // A popup built by this action: learn its rectangle for the pointer tests to come. The
        // driver knows no stacking order among the windows that stay on top.
        for (int g = 0; g < GroupCount; ++g) {
            TPopupForm *popup = popupOf(g);
            if (!m_model.rect[g].isNull() || !popup)
                continue;
            m_model.rect[g] = outerRect(popup);
            if (m_model.rect[g].intersects(outerRect(m_help)) || m_model.rect[g].intersects(m_model.rect[1 - g]))
                problems << QStringLiteral("the %1 popup overlaps another window that stays on top").arg(QLatin1String(GroupNames[g]));
        }
        const State p = observe(&problems);
        problems << differences(m_model.s, p) << invariants(p);
        if (!m_failure.isEmpty())
            problems.prepend(m_failure);
        if (problems.isEmpty())
            return QString();
        QString report = QStringLiteral("seed %1, step %2: %3\n").arg(m_seed).arg(m_step).arg(problems.join(QStringLiteral("; ")));
        report += QStringLiteral("last actions:\n");
        for (const QString &line : m_history)
            report += QStringLiteral("  ") + line + u'\n';
        report += QStringLiteral("replay: QT_QPA_PLATFORM=offscreen SETTINGS_MODEL_SEED=%1 SETTINGS_MODEL_STEPS=%2 SETTINGS_MODEL_TRACE=1 %3")
                      .arg(m_seed).arg(m_step).arg(QCoreApplication::applicationFilePath());
        return report;
    }

    void remember(const QString &action)
    {
        const QString line = QStringLiteral("step %1: %2").arg(m_step).arg(action);
        if (m_trace) // not through qInfo: QtTest stops printing after 2000 messages
            std::printf("%s\n", qPrintable(line));
        m_history.push_back(line);
        while (m_history.size() > 20)
            m_history.pop_front();
    }

    // Lets the event queue deliver what the last input caused: activation, focus, repaints.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The window manager activates w (a click into it, Alt+Tab): the model learns of it, the
    // program gets the request and the queue delivers it before the next input.
    void activate(QWidget *w)
    {
        m_model.activate(winOf(w));
        w->activateWindow();
        settle();
    }

    // ---- the pointer

    // The topmost shown window at a global point: the stay-on-top windows (popups and the
    // instructions window, which do not overlap here) over the main window.
    QWidget *windowAt(QPoint at) const
    {
        for (int g = 0; g < GroupCount; ++g)
            if (m_model.s.groups[g].shown && popupOf(g) && outerRect(popupOf(g)).contains(at))
                return popupOf(g);
        if (m_model.s.helpShown && outerRect(m_help).contains(at))
            return m_help;
        if (outerRect(m_form).contains(at))
            return m_form;
        return nullptr;
    }

    // The widgets under a point, innermost first, up to its window; empty on a window frame.
    QList<QPointer<QWidget>> chainAt(QPoint at) const
    {
        QList<QPointer<QWidget>> chain;
        QWidget *window = windowAt(at);
        if (!window || !window->geometry().contains(at))
            return chain;
        QWidget *leaf = window->childAt(window->mapFromGlobal(at));
        for (QWidget *w = leaf ? leaf : window; w; w = w->isWindow() ? nullptr : w->parentWidget())
            chain.append(w);
        return chain;
    }

    int circleIndex(const QWidget *w) const
    {
        for (int k = 0; k < CircleCount; ++k)
            if (w == m_circles[k])
                return k;
        return -1;
    }

    int popupGroupOf(const QWidget *w) const
    {
        for (int g = 0; g < GroupCount; ++g)
            if (popupOf(g) && w->window() == popupOf(g))
                return g;
        return -1;
    }

    // Moves the pointer to a global point: leave what it left, enter what it entered.
    void moveTo(QPoint at)
    {
        // The frame belongs to the window manager: from a popup's frame the popup hears nothing
        // of the pointer going on, and finds it out by looking (or by another control's enter).
        QList<int> leftFrames;
        for (int g = 0; g < GroupCount; ++g) {
            TPopupForm *popup = popupOf(g);
            if (m_model.s.groups[g].shown && popup && outerRect(popup).contains(pointer)
                && !popup->geometry().contains(pointer) && !outerRect(popup).contains(at))
                leftFrames.append(g);
        }
        pointer = at;
        const QList<QPointer<QWidget>> next = chainAt(at);
        QList<QPointer<QWidget>> left = m_chain, entered = next;
        while (!left.isEmpty() && !entered.isEmpty() && left.last() == entered.last()) {
            left.removeLast();
            entered.removeLast();
        }
        m_chain = next;
        for (const QPointer<QWidget> &w : left) {
            if (!w)
                continue;
            if (const int k = circleIndex(w); k >= 0)
                m_model.leave(k, at);
            else if (const int g = popupGroupOf(w); g >= 0)
                m_model.popupLeave(g, at);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
        }
        for (int g : leftFrames)
            m_model.popupLeave(g, at);
        for (auto it = entered.crbegin(); it != entered.crend(); ++it) {
            QWidget *w = *it;
            if (!w)
                continue;
            if (const int k = circleIndex(w); k >= 0)
                m_model.enter(k);
            const QPointF local = w->mapFromGlobal(QPointF(at));
            QEnterEvent enter(local, local, QPointF(at));
            QCoreApplication::sendEvent(w, &enter);
        }
        for (int g : leftFrames)
            (void)QTest::qWaitFor([&] { return popupOf(g)->isVisible() == m_model.s.groups[g].shown; }, 1000);
        settle();
    }

    QString where(QPoint at) const
    {
        const QList<QPointer<QWidget>> chain = chainAt(at);
        QWidget *window = windowAt(at);
        QString name = window ? QLatin1String(winName(winOf(window))) : QStringLiteral("no window");
        if (window && chain.isEmpty())
            name += QStringLiteral(" frame");
        else if (!chain.isEmpty())
            for (const QPointer<QWidget> &w : chain)
                if (w && !w->objectName().isEmpty()) {
                    name += u' ' + w->objectName();
                    break;
                }
        return QStringLiteral("(%1, %2) %3").arg(at.x()).arg(at.y()).arg(name);
    }

    // A window appeared under the resting pointer or vanished from under it: the window
    // system tells the widgets, as after a move.
    QString follow()
    {
        for (int i = 0; i < 4; ++i) {
            const QList<QPointer<QWidget>> now = chainAt(pointer);
            bool same = now.size() == m_chain.size();
            for (int j = 0; same && j < now.size(); ++j)
                same = now[j] == m_chain[j];
            if (same)
                return QString();
            moveTo(pointer);
            if (QString f = check(QStringLiteral("pointer follows: now over ") + where(pointer)); !f.isEmpty())
                return f;
        }
        return check(QStringLiteral("pointer follows")) + QStringLiteral("\nthe widgets under the resting pointer kept changing");
    }

    // Compares after an action, then lets the pointer follow what appeared or vanished under it.
    QString checkAndFollow(const QString &action)
    {
        if (QString f = check(action); !f.isEmpty())
            return f;
        return follow();
    }

    // Moves, checks and follows: one user move of the pointer.
    QString pointTo(QPoint at, const QString &what)
    {
        moveTo(at);
        return checkAndFollow(QStringLiteral("pointer to %1: %2").arg(what, where(at)));
    }

    QRect globalRect(const QWidget *w) const { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    bool covered(QPoint at) const
    {
        QWidget *window = windowAt(at);
        return window != m_form;
    }

    // A random point in rect of the main window that no other window covers and that avoids
    // the given rectangles; a null point when none was found.
    QPoint freePoint(const QRect &rect, const QList<QRect> &avoid = {})
    {
        for (int tries = 0; tries < 30; ++tries) {
            const QPoint at(rect.left() + pick(rect.width()), rect.top() + pick(rect.height()));
            bool ok = !covered(at);
            for (const QRect &r : avoid)
                ok = ok && !r.contains(at);
            if (ok)
                return at;
        }
        return QPoint();
    }

    int pick(int n) { return n <= 1 ? 0 : int(m_rng() % quint32(n)); }

    // ---- the actions

    QString randomAction()
    {
        struct Choice
        {
            int weight;
            std::function<QString()> act;
        };
        QList<Choice> choices;
        const auto popupShown = [this](int g) { return m_model.s.groups[g].shown && popupOf(g); };
        choices.append({10, [this] { return pointToCircle(pick(CircleCount)); }});
        choices.append({3, [this] { return pointToPhoto(); }});
        choices.append({2, [this] { return pointElsewhere(); }});
        choices.append({6, [this] { return clickCircle(pick(CircleCount)); }});
        choices.append({3, [this] { return menuChoice(pick(GroupCount), pick(2) == 0); }});
        choices.append({1, [this] { return helpMenu(); }});
        choices.append({2, [this] { return activateByWindowManager(m_form, QStringLiteral("main window")); }});
        if (m_model.s.helpShown)
            choices.append({3, [this] { return start(pick(3)); }});
        for (int g = 0; g < GroupCount; ++g) {
            if (!popupShown(g))
                continue;
            choices.append({6, [this, g] { return pointIntoPopup(g); }});
            choices.append({2, [this, g] { return pointToFrame(g); }});
            choices.append({6, [this, g] { return clickJumper(g); }});
            choices.append({4, [this, g] { return pickItem(g); }});
            choices.append({3, [this, g] { return clickButton(g, pick(3)); }});
            choices.append({1, [this, g] { return closeBox(g); }});
            choices.append({1, [this, g] { return activateByWindowManager(popupOf(g), QLatin1String(GroupNames[g]) + QStringLiteral(" popup")); }});
        }
        int total = 0;
        for (const Choice &c : choices)
            total += c.weight;
        int r = pick(total);
        for (const Choice &c : choices) {
            if (r < c.weight)
                return c.act();
            r -= c.weight;
        }
        return QString();
    }

    QString pointToCircle(int k)
    {
        const QPoint at = freePoint(globalRect(m_circles[k]));
        if (at.isNull())
            return QString(); // covered by a window: the user cannot reach it now
        return pointTo(at, QLatin1String(CircleNames[k]));
    }

    QString pointToPhoto()
    {
        QList<QRect> circles;
        for (const TBoardHighlight *c : m_circles)
            circles << globalRect(c);
        const QPoint at = freePoint(globalRect(m_form->BoardImage1), circles);
        return at.isNull() ? QString() : pointTo(at, QStringLiteral("the photo"));
    }

    QString pointElsewhere()
    {
        const QPoint at = freePoint(globalRect(m_form->client()), {globalRect(m_form->BoardImage1)});
        return at.isNull() ? QString() : pointTo(at, QStringLiteral("the main window"));
    }

    // A control of the popup, or a random place in it, to point at.
    QPoint pointInPopup(int g)
    {
        TPopupForm *popup = popupOf(g);
        QList<QWidget *> controls;
        for (QWidget *w : popup->client()->findChildren<QWidget *>())
            if (w->isVisible() && !w->isWindow())
                controls << w;
        if (!controls.isEmpty() && pick(3) > 0)
            return globalRect(controls.at(pick(int(controls.size())))).center();
        const QRect client = popup->geometry();
        return QPoint(client.left() + pick(client.width()), client.top() + pick(client.height()));
    }

    QString pointIntoPopup(int g)
    {
        return pointTo(pointInPopup(g), QLatin1String(GroupNames[g]) + QStringLiteral(" popup"));
    }

    // The caption bar and border: the frame around the popup's client area.
    QString pointToFrame(int g)
    {
        TPopupForm *popup = popupOf(g);
        const QRect outer = outerRect(popup);
        const QRect client = popup->geometry();
        for (int tries = 0; tries < 30; ++tries) {
            const QPoint at(outer.left() + pick(outer.width()), outer.top() + pick(qMax(1, client.top() - outer.top() + 1)));
            if (!client.contains(at) && outer.contains(at))
                return pointTo(at, QLatin1String(GroupNames[g]) + QStringLiteral(" popup's frame"));
        }
        return QString();
    }

    // The pointer goes to the widget and the left button is clicked there, in its window,
    // which the click activates first.
    QString clickOn(QWidget *w, QPoint local, const QString &what, const std::function<void()> &modelClick)
    {
        const QPoint at = w->mapToGlobal(local);
        if (QString f = pointTo(at, what); !f.isEmpty())
            return f;
        if (!chainAt(pointer).contains(w))
            return QString(); // something came between: the click would land elsewhere
        activate(w->window());
        if (modelClick)
            modelClick();
        QTest::mouseClick(w, Qt::LeftButton, {}, local);
        settle();
        return checkAndFollow(QStringLiteral("click on ") + what);
    }

    QString clickCircle(int k)
    {
        const QPoint at = freePoint(globalRect(m_circles[k]));
        if (at.isNull())
            return QString();
        return clickOn(m_circles[k], m_circles[k]->mapFromGlobal(at), QLatin1String(CircleNames[k]),
                       [this, k] { m_model.click(k); });
    }

    QString clickJumper(int g)
    {
        if (g == Pull)
            return clickOn(m_form->PullJumper, m_form->PullJumper->rect().center(), QStringLiteral("PullJumper"),
                           [this] { m_model.clickPullJumper(); });
        const int j = pick(4);
        return clickOn(m_highJumpers[j], m_highJumpers[j]->rect().center(), QLatin1String(HighJumperNames[j]),
                       [this, j] { m_model.clickHighJumper(j); });
    }

    // Opens the drop-down list with a click, moves onto an item and clicks it.
    QString pickItem(int g)
    {
        TComboBox *combo = g == Pull ? m_form->PullCombo : m_form->HighCombo;
        const int item = pick(combo->count());
        const QString what = QStringLiteral("%1 item \"%2\"").arg(combo->objectName(), combo->itemText(item));
        const QPoint at = combo->mapToGlobal(combo->rect().center());
        if (QString f = pointTo(at, combo->objectName()); !f.isEmpty())
            return f;
        if (!chainAt(pointer).contains(combo))
            return QString();
        activate(combo->window());
        QTest::mouseClick(combo, Qt::LeftButton);
        settle(); // the user takes a moment to reach the item
        // Pressing into the box enters its panel when the focus was outside it; that only
        // selects the item of the drawing again.
        QAbstractItemView *view = combo->view();
        if (!view->isVisible())
            return check(what) + QStringLiteral("\nthe drop-down list did not open");
        const QPoint local = view->visualRect(view->model()->index(item, 0)).center();
        const QPoint global = view->viewport()->mapToGlobal(local);
        // Across the list from its corner to the item: a list opened by a click ignores the
        // release until the pointer has moved some pixels or a double-click time has passed,
        // and only the move decides here, whatever the time.
        for (const QPoint &to : {QPoint(1, 1), local}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view->viewport()->mapToGlobal(to)), Qt::NoButton,
                             Qt::NoButton, {});
            QCoreApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, local);
        settle();
        if (view->isVisible())
            return check(what) + QStringLiteral("\nthe drop-down list stayed open");
        if (g == Pull)
            m_model.pickPull(item);
        else
            m_model.pickHigh(item);
        // The list lay over the popup; the pointer rests where the item was.
        if (!outerRect(popupOf(g)).contains(global))
            return check(what) + QStringLiteral("\nthe drop-down list reached outside its popup");
        pointer = global;
        return checkAndFollow(QStringLiteral("pick ") + what);
    }

    QString clickButton(int g, int which)
    {
        static const char *const names[3] = {"PreviousButton", "NextButton", "DoneButton"};
        TPopupForm *popup = popupOf(g);
        auto *button = popup->findChild<TButton *>(QLatin1String(names[which]));
        return clickOn(button, button->rect().center(), QLatin1String(GroupNames[g]) + u' ' + QLatin1String(names[which]),
                       [this, g, which] {
                           if (which == 2)
                               m_model.close(g);
                           else
                               m_model.step(g, pointer);
                       });
    }

    QString closeBox(int g)
    {
        TPopupForm *popup = popupOf(g);
        const QRect outer = outerRect(popup);
        if (QString f = pointTo(QPoint(outer.right() - 1, outer.top()), QLatin1String(GroupNames[g]) + QStringLiteral(" close box"));
            !f.isEmpty())
            return f;
        if (windowAt(pointer) != popup)
            return QString();
        m_model.close(g);
        QCloseEvent close;
        QCoreApplication::sendEvent(popup->windowHandle(), &close);
        settle();
        return checkAndFollow(QLatin1String(GroupNames[g]) + QStringLiteral(" closed by its close box"));
    }

    // The middle of a top-level menu's title in the menu bar, on the screen.
    QPoint menuTitleAt(TMenuItem *menu) const
    {
        QMenuBar *bar = m_form->menuBar();
        return bar->mapToGlobal(bar->actionGeometry(menu->action()).center());
    }

    // The Settings item of group g, chosen with the mouse (the pointer goes to the menu bar and
    // the click activates the main window) or with the keyboard (the pointer stays; the user
    // brings the main window to the front first).
    QString menuChoice(int g, bool withMouse)
    {
        const QString what = QStringLiteral("Settings > %1 %2").arg(QLatin1String(ItemCaptions[g]), withMouse ? QStringLiteral("with the mouse") : QStringLiteral("from the keyboard"));
        if (withMouse) {
            const QPoint at = menuTitleAt(m_settings);
            if (covered(at))
                return QString();
            if (QString f = pointTo(at, QStringLiteral("the Settings menu")); !f.isEmpty())
                return f;
        }
        activate(m_form);
        m_model.menuItem(g, pointer);
        m_settings->item(g)->action()->trigger();
        settle();
        return checkAndFollow(what);
    }

    QString helpMenu()
    {
        const QPoint at = menuTitleAt(m_helpMenu);
        if (covered(at))
            return QString();
        if (QString f = pointTo(at, QStringLiteral("the Help menu")); !f.isEmpty())
            return f;
        activate(m_form);
        m_model.showHelp();
        m_helpMenu->item(0)->action()->trigger();
        settle();
        return checkAndFollow(QStringLiteral("Help > How to use this program"));
    }

    // Start in the instructions window: a click, or Enter or Escape in the active window.
    QString start(int how)
    {
        TButton *button = m_help->StartButton();
        if (how == 0)
            return clickOn(button, button->rect().center(), QStringLiteral("Start"), [this] { m_model.startTour(pointer); });
        activate(m_help);
        if (QString f = check(QStringLiteral("instructions window to the front")); !f.isEmpty())
            return f;
        m_model.startTour(pointer);
        QWidget *focus = m_help->focusWidget() ? m_help->focusWidget() : m_help;
        QTest::keyClick(focus, how == 1 ? Qt::Key_Return : Qt::Key_Escape);
        settle();
        return checkAndFollow(how == 1 ? QStringLiteral("Enter in the instructions window") : QStringLiteral("Escape in the instructions window"));
    }

    QString activateByWindowManager(QWidget *window, const QString &what)
    {
        activate(window);
        settle();
        return check(what + QStringLiteral(" activated by the window manager"));
    }

    quint32 m_seed;
    bool m_trace;
    std::mt19937 m_rng;
    int m_step = 0;
    QPointer<TMainForm> m_form;
    TBoardHighlight *m_circles[CircleCount] = {};
    TTwoJumper *m_highJumpers[4] = {};
    THelpForm *m_help = nullptr;
    TMenuItem *m_settings = nullptr;
    TMenuItem *m_helpMenu = nullptr;
    Model m_model;
    QString m_failure;
    QList<QPointer<QWidget>> m_chain;
    std::deque<QString> m_history;
};

} // namespace

class TestInteractionModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shouldFollowTheModelOnARandomWalk_data();
    void shouldFollowTheModelOnARandomWalk();
};

void TestInteractionModel::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietPlatform);
    SetCursorPosSource([] { return pointer; });
    for (const Setting &setting : {SeedSetting, StepsSetting}) {
        bool given = false, valid = false;
        environmentNumber(setting, &given, &valid);
        QVERIFY2(valid, qPrintable(QStringLiteral("%1=%2 is no number from %3 to 2147483647")
                                       .arg(QLatin1String(setting.name), qEnvironmentVariable(setting.name))
                                       .arg(setting.minimum)));
    }
}

void TestInteractionModel::cleanupTestCase()
{
    SetCursorPosSource({});
    qInstallMessageHandler(previousHandler);
}

void TestInteractionModel::shouldFollowTheModelOnARandomWalk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    bool seedGiven = false, stepsGiven = false;
    const int seed = environmentNumber(SeedSetting, &seedGiven);
    const int steps = environmentNumber(StepsSetting, &stepsGiven);
    const int perSeed = stepsGiven ? steps : 1000;
    if (seedGiven) {
        QTest::addRow("seed %d from SETTINGS_MODEL_SEED", seed) << quint32(seed) << perSeed;
        return;
    }
    for (quint32 fixed : {1u, 2u, 3u, 4u, 5u})
        QTest::addRow("seed %u", fixed) << fixed << perSeed;
}

void TestInteractionModel::shouldFollowTheModelOnARandomWalk()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    pointer = QPoint(-1000, -1000);
    Run run(seed, qEnvironmentVariableIntValue("SETTINGS_MODEL_TRACE") == 1);
    const QString startFailure = run.start();
    QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
    const QString failure = run.walk(steps);
    if (!failure.isEmpty()) {
        // The whole report: QtTest cuts a failure message at a thousand characters.
        qCritical().noquote() << failure;
        QFAIL(qPrintable(failure.section(u'\n', 0, 0) + QStringLiteral(" (the whole report above)")));
    }
}

QTEST_MAIN(TestInteractionModel)
#include "tst_InteractionModel.moc"
