#include "DescriptionParser.h"

namespace {

// ---------------------------------------------------------------- tokens

struct Token {
    enum Kind { End, Newline, Ident, String, Integer, LBracket, RBracket, Comma } kind = End;
    QString text;
    qint64 number = 0;
    int line = 0;
};

class Lexer
{
public:
    explicit Lexer(const QByteArray &text)
        : m_text(QString::fromUtf8(text))
    {
    }

    QList<Token> tokens()
    {
        QList<Token> out;
        while (true) {
            Token t = next();
            out.append(t);
            if (t.kind == Token::End)
                return out;
        }
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw DescriptionError(m_line, QString(), message); }

    Token make(Token::Kind kind, const QString &text = QString()) const
    {
        Token t;
        t.kind = kind;
        t.text = text;
        t.line = m_line;
        return t;
    }

    Token next()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('#')) {
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else if (c == QLatin1Char('\n')) {
                Token t = make(Token::Newline);
                ++m_pos;
                ++m_line;
                return t;
            } else if (c.isSpace()) {
                ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos >= m_text.size())
            return make(Token::End);
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('[')) { ++m_pos; return make(Token::LBracket, QStringLiteral("[")); }
        if (c == QLatin1Char(']')) { ++m_pos; return make(Token::RBracket, QStringLiteral("]")); }
        if (c == QLatin1Char(',')) { ++m_pos; return make(Token::Comma, QStringLiteral(",")); }
        if (c == QLatin1Char('"'))
            return string();
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+'))
            return integer();
        if (c.isLetter() || c == QLatin1Char('_'))
            return identifier();
        fail(QStringLiteral("unexpected character '%1'").arg(c));
    }

    Token string()
    {
        ++m_pos;
        QString s;
        while (true) {
            if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('\n'))
                fail(QStringLiteral("unterminated string"));
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                break;
            if (c != QLatin1Char('\\')) {
                s.append(c);
                continue;
            }
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated string"));
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case '"': s.append(QLatin1Char('"')); break;
            case '\\': s.append(QLatin1Char('\\')); break;
            case 'n': s.append(QLatin1Char('\n')); break;
            case 'r': s.append(QLatin1Char('\r')); break;
            case 't': s.append(QLatin1Char('\t')); break;
            default: fail(QStringLiteral("unknown escape \\%1 in a string").arg(e));
            }
        }
        return make(Token::String, s);
    }

    Token integer()
    {
        const int start = m_pos;
        if (m_text.at(m_pos) == QLatin1Char('-') || m_text.at(m_pos) == QLatin1Char('+'))
            ++m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber()))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        bool ok = false;
        qint64 value = 0;
        QString digits = word;
        bool negative = false;
        if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
            negative = digits.startsWith(QLatin1Char('-'));
            digits.remove(0, 1);
        }
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            value = digits.mid(2).toLongLong(&ok, 16);
        else
            value = digits.toLongLong(&ok, 10);
        if (!ok || digits.isEmpty())
            fail(QStringLiteral("'%1' is not a number").arg(word));
        Token t = make(Token::Integer, word);
        t.number = negative ? -value : value;
        return t;
    }

    Token identifier()
    {
        const int start = m_pos;
        while (m_pos < m_text.size()
               && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')
                   || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        return make(Token::Ident, m_text.mid(start, m_pos - start));
    }

    QString m_text;
    int m_pos = 0;
    int m_line = 1;
};

// ---------------------------------------------------------------- grammar

// Thrown inside the parser to end the tree at a fault of the grammar.
struct GrammarFault {
    DescriptionError error;
};

class Parser
{
public:
    explicit Parser(const QByteArray &text)
        : m_tokens(Lexer(text).tokens())
    {
    }

    DescriptionTree run()
    {
        DescriptionTree tree;
        try {
            skipNewlines();
            readBlock(&tree.root, nullptr);
            skipNewlines();
            if (peek().kind != Token::End)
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

    const Token &peek() const { return m_tokens.at(qMin(m_index, m_tokens.size() - 1)); }
    Token take()
    {
        Token t = peek();
        if (m_index < m_tokens.size() - 1)
            ++m_index;
        return t;
    }
    void skipNewlines()
    {
        while (peek().kind == Token::Newline)
            take();
    }
    void expectLineEnd(const QString &component)
    {
        const Token t = peek();
        if (t.kind != Token::Newline && t.kind != Token::End)
            fail(t.line, component, QStringLiteral("unexpected '%1' at the end of the line").arg(t.text));
        skipNewlines();
    }

    // Reads one block into *root (the form's) or as the last entry of parent. The block joins
    // the tree as soon as its first line is read, each property as soon as its value is.
    void readBlock(std::optional<DescriptionBlock> *root, DescriptionBlock *parent)
    {
        const Token keyword = take();
        if (keyword.kind != Token::Ident || keyword.text != QLatin1String("object"))
            fail(keyword.line, QString(), QStringLiteral("expected 'object'"));
        const Token name = take();
        const Token cls = take();
        if (name.kind != Token::Ident || cls.kind != Token::Ident || name.text.contains(QLatin1Char('.')))
            fail(keyword.line, QString(), QStringLiteral("expected 'object <name> <class>'"));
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
            const Token t = peek();
            if (t.kind == Token::End)
                fail(t.line, name.text, QStringLiteral("missing 'end'"));
            if (t.kind == Token::Ident && t.text == QLatin1String("end")) {
                take();
                expectLineEnd(name.text);
                return;
            }
            if (t.kind == Token::Ident && t.text == QLatin1String("object")) {
                readBlock(nullptr, block);
                continue;
            }
            if (t.kind != Token::Ident)
                fail(t.line, name.text, QStringLiteral("expected a property name"));
            take();
            DescriptionEntry entry;
            entry.property = t.text.toLatin1();
            entry.value = readValue(name.text);
            block->entries.append(entry);
            expectLineEnd(name.text);
        }
    }

    DescriptionValue readValue(const QString &component)
    {
        DescriptionValue v;
        const Token t = take();
        v.line = t.line;
        switch (t.kind) {
        case Token::String:
            v.kind = DescriptionValue::String;
            v.text = t.text;
            while (peek().kind == Token::String)
                v.text += take().text;
            return v;
        case Token::Integer:
            v.kind = DescriptionValue::Integer;
            v.number = t.number;
            return v;
        case Token::Ident:
            if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
                v.kind = DescriptionValue::Bool;
                v.number = t.text == QLatin1String("true");
                return v;
            }
            if (t.text == QLatin1String("picture")) {
                const Token cls = take();
                const Token file = take();
                if (cls.kind != Token::Ident || file.kind != Token::String)
                    fail(t.line, component, QStringLiteral("expected 'picture <class> \"<file>\"'"));
                v.kind = DescriptionValue::Picture;
                v.text = cls.text;
                v.file = file.text;
                return v;
            }
            v.kind = DescriptionValue::Ident;
            v.text = t.text;
            return v;
        case Token::LBracket: {
            bool strings = false, idents = false;
            while (true) {
                while (peek().kind == Token::Newline)
                    take();
                const Token item = take();
                if (item.kind == Token::RBracket)
                    break;
                if (item.kind == Token::String) {
                    // Strings on following lines without a comma between them form one item.
                    QString s = item.text;
                    while (true) {
                        qsizetype ahead = m_index;
                        while (m_tokens.at(ahead).kind == Token::Newline)
                            ++ahead;
                        if (m_tokens.at(ahead).kind != Token::String)
                            break;
                        m_index = ahead;
                        s += take().text;
                    }
                    v.items.append(s);
                    strings = true;
                } else if (item.kind == Token::Ident) {
                    v.items.append(item.text);
                    idents = true;
                } else {
                    fail(item.line, component, QStringLiteral("unexpected '%1' in a list").arg(item.text));
                }
                while (peek().kind == Token::Newline)
                    take();
                if (peek().kind == Token::Comma)
                    take();
                else if (peek().kind != Token::RBracket)
                    fail(peek().line, component, QStringLiteral("expected ',' or ']' in a list"));
            }
            if (strings && idents)
                fail(t.line, component, QStringLiteral("a list mixes strings and names"));
            v.kind = idents ? DescriptionValue::Set : (strings ? DescriptionValue::List : DescriptionValue::Set);
            return v;
        }
        default:
            fail(t.line, component, QStringLiteral("missing value"));
        }
    }

    QList<Token> m_tokens;
    qsizetype m_index = 0;
};

} // namespace

DescriptionTree DescriptionParser::parse(const QByteArray &text)
{
    return Parser(text).run();
}
