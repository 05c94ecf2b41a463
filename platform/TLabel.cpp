/*
 * Keeps the label text in QLabel and maps the stored alignment and layout pair to Qt flags; with
 * AutoSize on, the size is worked out again from font metrics whenever the caption, wrap,
 * auto-size setting or font changes.
 */
#include "TLabel.h"

#include "Control.h"
#include "Fonts.h"

#include <QEvent>

TLabel::TLabel(Component *owner)
    : QLabel(nullptr)
    , Component(this)
{
    // Applies the default taLeftJustify and tlTop pair from the start.
    setOwner(owner);
    updateAlignment();
}

QString TLabel::oneLineCaption() const
{
    QStringList lines;
    for (const QString &line : caption().split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed(); // also drops the CR of a CR LF
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    // Blank lines are skipped, so "Pull\r\n\r\nDn" gives "Pull / Dn"; an empty caption gives an
    // empty string.
    return lines.join(QLatin1String(" / "));
}

void TLabel::setCaption(const QString &caption)
{
    // A CR LF pair breaks the line, as in stored captions.
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Comparing after the CR LF replacement means a caption that differs only in its line endings
    // causes no new layout.
    if (text == this->text())
        return;
    ProvideGlyphsFor(text);
    setText(text);
    adjustToText();
}

void TLabel::setAlignmentValue(Vcl::TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    updateAlignment();
}

void TLabel::setLayoutValue(Vcl::TTextLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    updateAlignment();
}

void TLabel::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    adjustToText();
}

void TLabel::setWordWrapValue(bool wrap)
{
    if (wrap == wordWrap())
        return;
    setWordWrap(wrap);
    adjustToText();
}

void TLabel::updateAlignment()
{
    Qt::Alignment a;
    switch (m_alignment) {
    case Vcl::taLeftJustify: a = Qt::AlignLeft; break;
    case Vcl::taRightJustify: a = Qt::AlignRight; break;
    case Vcl::taCenter: a = Qt::AlignHCenter; break;
    }
    switch (m_layout) {
    case Vcl::tlTop: a |= Qt::AlignTop; break;
    case Vcl::tlCenter: a |= Qt::AlignVCenter; break;
    case Vcl::tlBottom: a |= Qt::AlignBottom; break;
    }
    setAlignment(a);
}

void TLabel::adjustToText()
{
    if (!m_autoSize)
        return;
    const QFontMetrics fm(font());
    const QStringList lines = text().split(QLatin1Char('\n'));
    if (wordWrap()) {
        // With wrap on, only the height follows the text, taken from heightForWidth at the current
        // width; a result of 0 or less falls back to one font height per caption line.
        const int h = heightForWidth(width());
        SetHeight(this, h > 0 ? h : fm.height() * int(lines.size()));
        return;
    }
    int w = 0;
    for (const QString &line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    SetBounds(this, x(), y(), w, fm.height() * int(lines.size()));
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // The size is worked out again only after QLabel has taken the new font.
    if (event->type() == QEvent::FontChange)
        adjustToText();
}
