/*
 * A multi-line edit over QPlainTextEdit that keeps its text with LF breaks and gives it out with
 * CR LF through text(); lines() and setLines work on LF-separated lines.
 */
#include "TMemo.h"

#include "Fonts.h"

#include <QScrollBar>

TMemo::TMemo(Component *owner)
    : QPlainTextEdit(nullptr)
    , Component(this)
{
    setOwner(owner);
    setScrollBars(Vcl::ssNone);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList TMemo::lines() const
{
    // An empty document gives no lines rather than one empty line, since splitting an empty text
    // yields one element.
    if (document()->isEmpty())
        return {};
    return toPlainText().split(QLatin1Char('\n'));
}

void TMemo::setLines(const QStringList &lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    ProvideGlyphsFor(text);
    setPlainText(text);
}

void TMemo::addLine(const QString &line)
{
    QString text = line;
    // A CR LF in the added line becomes a line break, as in setText.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ProvideGlyphsFor(text);
    appendPlainText(text);
}

QString TMemo::text() const
{
    // Every LF becomes CR LF, so "a\nb" comes back as "a\r\nb".
    return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TMemo::setText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ProvideGlyphsFor(t);
    setPlainText(t);
}

void TMemo::setScrollBars(Vcl::TScrollStyle style)
{
    m_scrollBars = style;
    const bool v = style == Vcl::ssVertical || style == Vcl::ssBoth;
    const bool h = style == Vcl::ssHorizontal || style == Vcl::ssBoth;
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
