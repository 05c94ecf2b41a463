/*
 * Turns description text into a DescriptionTree by recursive descent over the lexer's tokens,
 * looking one token ahead. Faults of the lexer throw DescriptionError straight out of the
 * constructor. Faults of the grammar are thrown as GrammarFault and caught in run, which stores
 * the error in the tree and returns the blocks and properties already attached. readBlock reads
 * one block and calls itself for nested object lines, and readValue reads one property value,
 * lists included.
 */
#include "DescriptionParser.h"

#include "DescriptionLexer.h"

namespace {

// Thrown inside the parser to end the tree at a fault of the grammar.
struct GrammarFault {
    // Wrapping the error lets run catch only grammar faults, which keep the partial tree, and let
    // the lexer's DescriptionError pass.
    DescriptionError error;
};

class Parser
{
public:
    explicit Parser(const QByteArray &text)
        : m_tokens(DescriptionLexer::tokens(text))
    {
    }

    // The text must hold exactly one block, with only blank lines around it.
    DescriptionTree run()
    {
        DescriptionTree tree;
        try {
            skipNewlines();
            readBlock(&tree.root, nullptr);
            skipNewlines();
            if (peek().kind != DescriptionToken::End)
                fail(peek().line, QString(), QStringLiteral("text after the end of the form"));
        } catch (const GrammarFault &fault) {
            tree.error = fault.error;
        }
        return tree;
    }

private:
    [[noreturn]] static void fail(int line, const QString &component, const QString &message)
    {
        throw GrammarFault{DescriptionError(line, component, message)};
    }

    // m_tokens is never empty because the lexer ends it with End, so clamping makes every read at
    // or past the end return that End.
    const DescriptionToken &peek() const { return m_tokens.at(qMin(m_index, m_tokens.size() - 1)); }
    DescriptionToken take()
    {
        DescriptionToken t = peek();
        if (m_index < m_tokens.size() - 1)
            ++m_index;
        return t;
    }
    void skipNewlines()
    {
        while (peek().kind == DescriptionToken::Newline)
            take();
    }
    // End counts as a line end, so the last line needs no trailing newline. Any blank lines after
    // it are consumed.
    void expectLineEnd(const QString &component)
    {
        const DescriptionToken t = peek();
        if (t.kind != DescriptionToken::Newline && t.kind != DescriptionToken::End)
            fail(t.line, component, QStringLiteral("unexpected '%1' at the end of the line").arg(t.text));
        skipNewlines();
    }

    // Reads one block into *root (the form's) or as the last entry of parent. The block joins
    // the tree as soon as its first line is read, each property as soon as its value is.
    void readBlock(std::optional<DescriptionBlock> *root, DescriptionBlock *parent)
    {
        const DescriptionToken keyword = take();
        if (keyword.kind != DescriptionToken::Ident || keyword.text != QLatin1String("object"))
            fail(keyword.line, QString(), QStringLiteral("expected 'object'"));
        const DescriptionToken name = take();
        const DescriptionToken cls = take();
        // The lexer accepts dots in names, but a block's own name is refused here if it has one.
        if (name.kind != DescriptionToken::Ident || cls.kind != DescriptionToken::Ident || name.text.contains(QLatin1Char('.')))
            fail(keyword.line, QString(), QStringLiteral("expected 'object <name> <class>'"));
        // The block is attached before its body is read, so a later fault still leaves it in the
        // tree with whatever entries it already got.
        DescriptionBlock *block = nullptr;
        if (root) {
            block = &root->emplace();
        } else {
            DescriptionEntry entry;
            entry.child = std::make_shared<DescriptionBlock>();
            block = entry.child.get();
            parent->entries.append(entry);
        }
        block->name = name.text;
        block->className = cls.text;
        block->line = keyword.line;
        block->nameLine = name.line;
        block->classLine = cls.line;
        expectLineEnd(name.text);
        while (true) {
            const DescriptionToken t = peek();
            if (t.kind == DescriptionToken::End)
                fail(t.line, name.text, QStringLiteral("missing 'end'"));
            if (t.kind == DescriptionToken::Ident && t.text == QLatin1String("end")) {
                take();
                expectLineEnd(name.text);
                return;
            }
            if (t.kind == DescriptionToken::Ident && t.text == QLatin1String("object")) {
                readBlock(nullptr, block);
                continue;
            }
            if (t.kind != DescriptionToken::Ident)
                fail(t.line, name.text, QStringLiteral("expected a property name"));
            take();
            DescriptionEntry entry;
            // Property names are kept as Latin-1 bytes, and a dotted name such as a.b stays one
            // property name.
            entry.property = t.text.toLatin1();
            entry.value = readValue(name.text);
            block->entries.append(entry);
            // Each property must end its line, so two properties on one line fail.
            expectLineEnd(name.text);
        }
    }

    DescriptionValue readValue(const QString &component)
    {
        DescriptionValue v;
        const DescriptionToken t = take();
        v.line = t.line;
        switch (t.kind) {
        case DescriptionToken::String:
            v.kind = DescriptionValue::String;
            v.text = t.text;
            // Strings on one line join into one value: "ab" "cd" gives abcd. A Newline token stops
            // the loop, so a string on the next line is not joined.
            while (peek().kind == DescriptionToken::String)
                v.text += take().text;
            return v;
        case DescriptionToken::Integer:
            v.kind = DescriptionValue::Integer;
            v.number = t.number;
            return v;
        case DescriptionToken::Ident:
            if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
                v.kind = DescriptionValue::Bool;
                // Stored as 1 for true and 0 for false.
                v.number = t.text == QLatin1String("true");
                return v;
            }
            // text holds the picture's class and file holds the quoted file name.
            if (t.text == QLatin1String("picture")) {
                const DescriptionToken cls = take();
                const DescriptionToken file = take();
                if (cls.kind != DescriptionToken::Ident || file.kind != DescriptionToken::String)
                    fail(t.line, component, QStringLiteral("expected 'picture <class> \"<file>\"'"));
                v.kind = DescriptionValue::Picture;
                v.text = cls.text;
                v.file = file.text;
                return v;
            }
            v.kind = DescriptionValue::Ident;
            v.text = t.text;
            return v;
        // Line ends may appear between items, commas and brackets. A comma before the closing
        // bracket is accepted, so [a, ] gives one item.
        case DescriptionToken::LBracket: {
            bool strings = false, idents = false;
            while (true) {
                while (peek().kind == DescriptionToken::Newline)
                    take();
                const DescriptionToken item = take();
                if (item.kind == DescriptionToken::RBracket)
                    break;
                if (item.kind == DescriptionToken::String) {
                    // Strings on following lines without a comma between them form one item.
                    QString s = item.text;
                    while (true) {
                        // Looks past line ends without consuming them, so they are eaten only when
                        // another string follows. The End at the end of m_tokens stops this scan.
                        qsizetype ahead = m_index;
                        while (m_tokens.at(ahead).kind == DescriptionToken::Newline)
                            ++ahead;
                        if (m_tokens.at(ahead).kind != DescriptionToken::String)
                            break;
                        m_index = ahead;
                        s += take().text;
                    }
                    v.items.append(s);
                    strings = true;
                } else if (item.kind == DescriptionToken::Ident) {
                    v.items.append(item.text);
                    idents = true;
                } else {
                    fail(item.line, component, QStringLiteral("unexpected '%1' in a list").arg(item.text));
                }
                while (peek().kind == DescriptionToken::Newline)
                    take();
                if (peek().kind == DescriptionToken::Comma)
                    take();
                else if (peek().kind != DescriptionToken::RBracket)
                    fail(peek().line, component, QStringLiteral("expected ',' or ']' in a list"));
            }
            if (strings && idents)
                fail(t.line, component, QStringLiteral("a list mixes strings and names"));
            // An empty list sets neither flag and becomes a Set; only strings make a List.
            v.kind = idents ? DescriptionValue::Set : (strings ? DescriptionValue::List : DescriptionValue::Set);
            return v;
        }
        default:
            // A line end, End, comma or closing bracket where a value should start lands here.
            fail(t.line, component, QStringLiteral("missing value"));
        }
    }

    QList<DescriptionToken> m_tokens;
    qsizetype m_index = 0;
};

} // namespace

// Grammar faults come back in the returned tree's error, while faults of the lexer still throw
// DescriptionError.
DescriptionTree DescriptionParser::parse(const QByteArray &text)
{
    return Parser(text).run();
}
