/*
 * Turns a parsed description tree into the components of a form. Building walks the blocks in text
 * order. The root block must match the form's class, and each nested block is made through
 * ComponentRegistry, named, owned by the form and placed on its parent. Each entry is set as a
 * property, but entries that name another component or a handler are only recorded, then resolved
 * once every component exists. Any failure throws DescriptionError, deletes what was made and
 * passes the error on. Success ends loading, applies tab orders and calls loaded().
 */
#include "DescriptionBuilder.h"

#include "Component.h"
#include "ComponentRegistry.h"
#include "Control.h"
#include "Events.h"
#include "MouseEvents.h"
#include "ResizeEvents.h"
#include "TForm.h"
#include "TPicture.h"
#include "Types.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QWidget>
#include <limits>

namespace {

// The converter is empty until setPictureConverter is called; until then, picture() reports that
// pictures cannot be read.
DescriptionBuilder::PictureConverter &pictureConverter()
{
    static DescriptionBuilder::PictureConverter converter;
    return converter;
}

// The event types whose properties a description binds to handlers, by meta-type id.
QHash<int, EventBinding> &eventBindings()
{
    // The text given to each binding is the signature quoted when a handler does not fit.
    // registerEvent can add further types to this table.
    static QHash<int, EventBinding> bindings{
        {qMetaTypeId<NotifyEvent>(), EventBinding::of<NotifyEvent>(QStringLiteral("(QObject *Sender)"))},
        {qMetaTypeId<MouseEvent>(),
         EventBinding::of<MouseEvent>(
             QStringLiteral("(QObject *Sender, Vcl::TMouseButton Button, Vcl::TShiftState Shift, int X, int Y)"))},
        {qMetaTypeId<MouseMoveEvent>(),
         EventBinding::of<MouseMoveEvent>(QStringLiteral("(QObject *Sender, Vcl::TShiftState Shift, int X, int Y)"))},
        {qMetaTypeId<CanResizeEvent>(),
         EventBinding::of<CanResizeEvent>(
             QStringLiteral("(QObject *Sender, int &NewWidth, int &NewHeight, bool &Resize)"))},
        {qMetaTypeId<ConstrainedResizeEvent>(),
         EventBinding::of<ConstrainedResizeEvent>(
             QStringLiteral("(QObject *Sender, int &MinWidth, int &MinHeight, int &MaxWidth, int &MaxHeight)"))}};
    return bindings;
}

// A property entry that names a component or a handler, kept until all components exist. object is
// a QPointer, so it reads null once that object is deleted; component and line are used in error
// messages.
struct Deferred {
    QPointer<QObject> object;
    QString component;
    QByteArray property;
    QString name;
    int line;
};

class Builder
{
public:
    Builder(TForm *root, const DescriptionBuilder::FileSource &files)
        : m_root(root), m_files(files)
    {
    }

    // A tree can carry both built blocks and a parse error. Building first means that a fault
    // inside an earlier block is reported before the parse error.
    void run(const DescriptionTree &tree)
    {
        try {
            // The parser stops at a fault of the grammar; what stands before it is made first,
            // so that the faults are met in the order of the text.
            if (tree.root)
                buildBlock(*tree.root, nullptr);
            if (tree.error)
                throw *tree.error;
            resolve();
        } catch (...) {
            discard();
            throw;
        }
        // Every component leaves loading before any loaded() runs, so loaded() sees all its
        // siblings complete. The form comes last in both passes.
        for (Component *c : std::as_const(m_created))
            c->setLoading(false);
        Component *root = m_root;
        root->setLoading(false);
        applyTabOrders();
        for (Component *c : std::as_const(m_created))
            c->loaded();
        root->loaded();
    }

private:
    [[noreturn]] static void fail(int line, const QString &component, const QString &message)
    {
        throw DescriptionError(line, component, message);
    }

    void buildBlock(const DescriptionBlock &block, Component *parent)
    {
        Component *component = nullptr;
        if (!parent) {
            Component *root = m_root;
            // The class name is compared with the form's Qt class name without regard to case.
            if (block.className.compare(QLatin1String(m_root->metaObject()->className()), Qt::CaseInsensitive) != 0)
                fail(block.classLine, block.name,
                     QStringLiteral("the form is of class %1, not %2").arg(QLatin1String(m_root->metaObject()->className()), block.className));
            component = root;
            component->setName(block.name);
            component->setLoading(true);
        } else {
            component = ComponentRegistry::create(block.className.toLatin1());
            if (!component)
                fail(block.classLine, block.name, QStringLiteral("unknown class %1").arg(block.className));
            // The component is listed before the name check, so a duplicate is still deleted by
            // discard.
            m_created.append(component);
            m_createdObjects.append(component->object());
            component->setLoading(true);
            // The new name may equal neither a component the form already has nor the form's own
            // name.
            if (static_cast<Component *>(m_root)->findComponent(block.name)
                || block.name.compare(static_cast<Component *>(m_root)->name(), Qt::CaseInsensitive) == 0)
                fail(block.nameLine, block.name, QStringLiteral("a component named %1 exists already").arg(block.name));
            component->setName(block.name);
            // The owner is set before placing, so the form owns the component even when place puts
            // it nowhere.
            component->setOwner(m_root);
            place(parent, component, block);
        }
        // Entries are handled in text order. A nested block is built where it stands, so
        // properties that follow it find that child already made.
        for (const DescriptionEntry &entry : block.entries) {
            if (entry.child)
                buildBlock(*entry.child, component);
            else
                setProperty(component, block.name, entry.property, entry.value);
        }
    }

    void place(Component *parent, Component *child, const DescriptionBlock &block)
    {
        // A parent that takes the child itself reports true, and nothing more is done here.
        if (parent->insertChildComponent(child))
            return;
        auto *widget = qobject_cast<QWidget *>(child->object());
        auto *parentWidget = qobject_cast<QWidget *>(parent->object());
        if (!widget)
            return; // a non-visual component: owned by the form, placed nowhere
        if (!parentWidget)
            fail(block.nameLine, block.name, QStringLiteral("a control cannot be placed on %1").arg(parent->name()));
        // setParent hides a widget; keep the visibility its constructor chose.
        const bool wantVisible = !(widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden());
        QWidget *client = ClientOf(parentWidget);
        // A control on a form goes into the form's client widget, not onto the form itself.
        widget->setParent(client);
        // A control takes its parent's font when it is read, and keeps it when it is later
        // moved to another window (an option panel moved into its popup).
        widget->setFont(client->font());
        widget->setVisible(wantVisible);
    }

    // Describes a value's kind for error messages; an Ident includes the name it gives.
    static QString kindName(const DescriptionValue &v)
    {
        switch (v.kind) {
        case DescriptionValue::String: return QStringLiteral("a string");
        case DescriptionValue::Integer: return QStringLiteral("a number");
        case DescriptionValue::Bool: return QStringLiteral("true or false");
        case DescriptionValue::Ident: return QStringLiteral("the name %1").arg(v.text);
        case DescriptionValue::Set: return QStringLiteral("a set");
        case DescriptionValue::List: return QStringLiteral("a list of strings");
        case DescriptionValue::Picture: return QStringLiteral("a picture");
        }
        return QString();
    }

    [[noreturn]] static void wrongType(const DescriptionValue &v, const QString &component, const QByteArray &property,
                                       const QString &expected)
    {
        fail(v.line, component,
             QStringLiteral("%1 takes %2, not %3").arg(QString::fromLatin1(property), expected, kindName(v)));
    }

    // The value of the enumeration value that v names.
    static int enumValue(const DescriptionValue &v, const QString &name, const QByteArray &property, const QMetaEnum &me)
    {
        // Keys must match exactly as QMetaEnum::keyToValue compares them. A value of the wrong
        // kind and an unknown key give different errors.
        if (v.kind != DescriptionValue::Ident)
            wrongType(v, name, property, QStringLiteral("a value of %1").arg(QLatin1String(me.name())));
        bool ok = false;
        const int e = me.keyToValue(v.text.toLatin1().constData(), &ok);
        if (!ok)
            fail(v.line, name, QStringLiteral("%1 is no value of %2").arg(v.text, QLatin1String(me.name())));
        return e;
    }

    // The flags of the set v; expected is what the error about another kind of value asks for.
    static int flagsValue(const DescriptionValue &v, const QString &name, const QByteArray &property, const QMetaEnum &me,
                          const QString &expected)
    {
        if (v.kind != DescriptionValue::Set)
            wrongType(v, name, property, expected);
        // The named bits are ORed together: an empty set gives 0, and a set of akLeft and akTop
        // gives both bits.
        int flags = 0;
        for (const QString &item : v.items) {
            bool ok = false;
            const int bit = me.keyToValue(item.toLatin1().constData(), &ok);
            if (!ok)
                fail(v.line, name, QStringLiteral("%1 is no value of %2").arg(item, QLatin1String(me.name())));
            flags |= bit;
        }
        return flags;
    }

    // Whether the class withholds a property that controls otherwise take from their geometry
    // (Q_CLASSINFO("Unpublished", "Anchors,Align")).
    static bool unpublished(const QMetaObject *mo, const QByteArray &property)
    {
        // Names are split at commas with no spaces removed. A withheld name falls through to the
        // unknown-property error.
        const int index = mo->indexOfClassInfo("Unpublished");
        return index >= 0 && QByteArray(mo->classInfo(index).value()).split(',').contains(property);
    }

    // Sets a field of a property whose value is a gadget of numbers ("Constraints.MaxWidth");
    // false when property names none.
    bool setGadgetField(QObject *object, const QString &name, const QByteArray &property, const DescriptionValue &v)
    {
        // A property with no dot, or with a dot first, names no field.
        const int dot = property.indexOf('.');
        if (dot <= 0)
            return false;
        const QMetaObject *mo = object->metaObject();
        const QMetaProperty outer = mo->property(mo->indexOfProperty(property.left(dot).constData()));
        const QMetaObject *gadget = outer.isValid() && outer.isWritable() && (outer.metaType().flags() & QMetaType::IsGadget)
            ? outer.metaType().metaObject()
            : nullptr;
        if (!gadget)
            return false;
        const QMetaProperty field = gadget->property(gadget->indexOfProperty(property.mid(dot + 1).constData()));
        if (!field.isValid() || field.metaType().id() != QMetaType::Int)
            return false;
        // The gadget is read as a whole value, its field is changed in that copy, and the copy is
        // written back, since the property hands out a value rather than the object's own field.
        QVariant value = outer.read(object);
        field.writeOnGadget(value.data(), number(v, name, property, field.metaType()));
        outer.write(object, value);
        return true;
    }

    void setProperty(Component *component, const QString &name, const QByteArray &property, const DescriptionValue &v)
    {
        QObject *object = component->object();
        const QMetaObject *mo = object->metaObject();
        const int index = mo->indexOfProperty(property.constData());
        // A writable Qt property wins. Otherwise a gadget field is tried, then a control
        // pseudo-property; when neither applies, the property is unknown.
        if (index < 0 || !mo->property(index).isWritable()) {
            if (setGadgetField(object, name, property, v))
                return;
            if (auto *widget = qobject_cast<QWidget *>(object))
                if (!unpublished(mo, property) && setControlProperty(widget, component, name, property, v))
                    return;
            fail(v.line, name, QStringLiteral("unknown property %1 of %2").arg(QString::fromLatin1(property),
                                                                            QLatin1String(mo->className())));
        }
        const QMetaProperty mp = mo->property(index);
        const QMetaType type = mp.metaType();
        QVariant value;

        if (mp.isEnumType()) {
            const QMetaEnum me = mp.enumerator();
            // A flag enumeration takes a set and a plain one a single name. Either way the int is
            // wrapped in the property's own enum type so that write accepts it.
            if (me.isFlag()) {
                const int flags = flagsValue(v, name, property, me, QStringLiteral("a set of %1").arg(QLatin1String(me.name())));
                value = QVariant(type, &flags);
            } else {
                const int e = enumValue(v, name, property, me);
                value = QVariant(type, &e);
            }
        } else if (eventBindings().contains(type.id())) {
            // The handler is only recorded here; resolve binds it after all component references
            // are set.
            if (v.kind != DescriptionValue::Ident)
                wrongType(v, name, property, QStringLiteral("the name of a handler"));
            m_handlers.append({object, name, property, v.text, v.line});
            return;
        } else if (type.flags() & QMetaType::PointerToQObject) {
            // A pointer property takes a picture at once. A name is recorded and looked up only
            // once every component exists, so it may name a component declared later in the text.
            if (v.kind == DescriptionValue::Picture) {
                value = picture(v, name, property, type);
            } else {
                if (v.kind != DescriptionValue::Ident)
                    wrongType(v, name, property, QStringLiteral("the name of a component"));
                m_references.append({object, name, property, v.text, v.line});
                return;
            }
        } else {
            switch (type.id()) {
            case QMetaType::QString:
                if (v.kind != DescriptionValue::String)
                    wrongType(v, name, property, QStringLiteral("a string"));
                value = v.text;
                break;
            case QMetaType::QStringList:
                // A single string becomes a one-item list, and an empty Set value is taken as the
                // empty list.
                if (v.kind == DescriptionValue::String)
                    value = QStringList{v.text};
                else if (v.kind == DescriptionValue::List || (v.kind == DescriptionValue::Set && v.items.isEmpty()))
                    value = v.items;
                else
                    wrongType(v, name, property, QStringLiteral("a list of strings"));
                break;
            case QMetaType::Bool:
                if (v.kind != DescriptionValue::Bool)
                    wrongType(v, name, property, QStringLiteral("true or false"));
                // A Bool value keeps its truth in number.
                value = bool(v.number);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::UChar:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULongLong:
                value = number(v, name, property, type);
                break;
            default:
                if (v.kind == DescriptionValue::Picture) {
                    value = picture(v, name, property, type);
                    break;
                }
                fail(v.line, name, QStringLiteral("property %1 cannot be set from a description").arg(QString::fromLatin1(property)));
            }
        }
        // Any value that the property's setter or Qt's conversion refuses is reported with the
        // value's kind.
        if (!mp.write(object, value))
            fail(v.line, name, QStringLiteral("%1 does not take %2").arg(QString::fromLatin1(property), kindName(v)));
    }

    QVariant number(const DescriptionValue &v, const QString &name, const QByteArray &property, QMetaType type)
    {
        qint64 n = 0;
        // Accepts a number, or a colour name for an unsigned int property, which colorFromName
        // turns into its TColor.
        if (v.kind == DescriptionValue::Integer) {
            n = v.number;
        } else if (v.kind == DescriptionValue::Ident && type.id() == QMetaType::UInt) {
            TColor c = 0;
            if (!colorFromName(v.text, &c))
                fail(v.line, name, QStringLiteral("%1 is no colour").arg(v.text));
            n = c;
        } else {
            wrongType(v, name, property, QStringLiteral("a number"));
        }
        // Int and any type not listed keep the int range. ULongLong stops at the qint64 maximum,
        // the largest value n can hold. A UChar of 300 fails here.
        qint64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        switch (type.id()) {
        case QMetaType::UInt: lo = 0; hi = std::numeric_limits<quint32>::max(); break;
        case QMetaType::UChar: lo = 0; hi = 255; break;
        case QMetaType::Short: lo = -32768; hi = 32767; break;
        case QMetaType::UShort: lo = 0; hi = 65535; break;
        case QMetaType::LongLong: lo = std::numeric_limits<qint64>::min(); hi = std::numeric_limits<qint64>::max(); break;
        case QMetaType::ULongLong: lo = 0; hi = std::numeric_limits<qint64>::max(); break;
        default: break;
        }
        if (n < lo || n > hi)
            fail(v.line, name, QStringLiteral("%1 is out of range for %2").arg(n).arg(QString::fromLatin1(property)));
        // The checked value is converted to the property's own type.
        QVariant value(n);
        value.convert(type);
        return value;
    }

    QVariant picture(const DescriptionValue &v, const QString &name, const QByteArray &property, QMetaType type)
    {
        Q_UNUSED(property);
        bool ok = false;
        // Without a file source, ok stays false and the file is reported as unreadable.
        const QByteArray bytes = m_files ? m_files(v.file, &ok) : QByteArray();
        if (!ok)
            fail(v.line, name, QStringLiteral("the picture file %1 cannot be read").arg(v.file));
        // The stream has one byte for the class name's length: a longer name makes none.
        const QByteArray stream = TPicture::MakeStream(v.text, bytes);
        if (stream.isEmpty())
            fail(v.line, name, QStringLiteral("the picture class name is too long"));
        if (!pictureConverter())
            fail(v.line, name, QStringLiteral("pictures cannot be read"));
        QString error;
        // The converter gets the stream and the property's type id. On failure it returns an
        // invalid variant and fills in error.
        const QVariant value = pictureConverter()(stream, type.id(), &error);
        if (!value.isValid())
            fail(v.line, name, QStringLiteral("broken picture %1: %2").arg(v.file, error));
        return value;
    }

    bool setControlProperty(QWidget *w, Component *component, const QString &name, const QByteArray &property,
                            const DescriptionValue &v)
    {
        auto needInt = [&]() -> int {
            if (v.kind != DescriptionValue::Integer)
                wrongType(v, name, property, QStringLiteral("a number"));
            // Rejects numbers outside the int range before narrowing.
            if (v.number < std::numeric_limits<int>::min() || v.number > std::numeric_limits<int>::max())
                fail(v.line, name, QStringLiteral("%1 is out of range").arg(v.number));
            return int(v.number);
        };
        auto needBool = [&]() -> bool {
            if (v.kind != DescriptionValue::Bool)
                wrongType(v, name, property, QStringLiteral("true or false"));
            return bool(v.number);
        };

        // Geometry goes through the Set helpers, so resize checks and anchor recording apply. Each
        // helper sets one value and keeps the others.
        if (property == "Left") { SetLeft(w, needInt()); return true; }
        if (property == "Top") { SetTop(w, needInt()); return true; }
        if (property == "Width") { SetWidth(w, needInt()); return true; }
        if (property == "Height") { SetHeight(w, needInt()); return true; }
        if (property == "Visible") { w->setVisible(needBool()); return true; }
        if (property == "Enabled") { w->setEnabled(needBool()); return true; }
        if (property == "Tag") { component->setTag(needInt()); return true; }
        // Kept as a dynamic property and applied by applyTabOrders once building is done.
        if (property == "TabOrder") { w->setProperty("_tabOrder", needInt()); return true; }
        if (property == "TabStop") { w->setFocusPolicy(needBool() ? Qt::StrongFocus : Qt::NoFocus); return true; }
        if (property == "Hint") {
            if (v.kind != DescriptionValue::String)
                wrongType(v, name, property, QStringLiteral("a string"));
            w->setToolTip(v.text);
            return true;
        }
        if (property == "ShowHint" || property == "ParentShowHint" || property == "ParentFont"
            || property == "ParentColor" || property == "ParentCtl3D" || property == "Ctl3D") {
            // These are kept only as dynamic properties named with a leading underscore, such as
            // _ShowHint; nothing in this file acts on them.
            w->setProperty(("_" + property).constData(), needBool());
            return true;
        }
        if (property == "Align") {
            SetAlign(w, Vcl::TAlign(enumValue(v, name, property, QMetaEnum::fromType<Vcl::TAlign>())));
            return true;
        }
        if (property == "Anchors") {
            const int flags = flagsValue(v, name, property, QMetaEnum::fromType<Vcl::TAnchors>(),
                                         QStringLiteral("a set of TAnchorKind"));
            SetAnchors(w, Vcl::TAnchors(flags));
            return true;
        }
        if (property.startsWith("Font.")) {
            QFont font = w->font();
            const QByteArray sub = property.mid(5);
            if (sub == "Name") {
                if (v.kind != DescriptionValue::String)
                    wrongType(v, name, property, QStringLiteral("a string"));
                font.setFamily(v.text);
            } else if (sub == "Height") {
                // Negative: the characters' height in pixels; positive: the cell's.
                const int h = needInt();
                // Both signs set a pixel size: -11 and 11 both give 11 pixels, and 0 gives 1.
                font.setPixelSize(qMax(1, qAbs(h)));
            } else if (sub == "Size") {
                font.setPointSize(qMax(1, needInt()));
            } else if (sub == "Color") {
                TColor c = 0;
                if (v.kind == DescriptionValue::Integer)
                    c = TColor(v.number);
                else if (v.kind != DescriptionValue::Ident || !colorFromName(v.text, &c))
                    wrongType(v, name, property, QStringLiteral("a colour"));
                // The colour goes to both WindowText and Text, and the TColor is also kept in
                // _fontColor. The branch returns before setFont, so the font itself stays as it
                // was.
                QPalette pal = w->palette();
                pal.setColor(QPalette::WindowText, toQColor(c, pal));
                pal.setColor(QPalette::Text, toQColor(c, pal));
                w->setPalette(pal);
                w->setProperty("_fontColor", c);
                return true;
            } else if (sub == "Style") {
                if (v.kind != DescriptionValue::Set)
                    wrongType(v, name, property, QStringLiteral("a set of font styles"));
                // The listed styles replace the current ones, because every style is cleared
                // before the set is read.
                font.setBold(false);
                font.setItalic(false);
                font.setUnderline(false);
                font.setStrikeOut(false);
                for (const QString &item : v.items) {
                    if (item == QLatin1String("fsBold")) font.setBold(true);
                    else if (item == QLatin1String("fsItalic")) font.setItalic(true);
                    else if (item == QLatin1String("fsUnderline")) font.setUnderline(true);
                    else if (item == QLatin1String("fsStrikeOut")) font.setStrikeOut(true);
                    else fail(v.line, name, QStringLiteral("%1 is no font style").arg(item));
                }
            } else if (sub == "Charset") {
                // The charset is only checked to be a TFontCharset value; it is then dropped.
                enumValue(v, name, property, QMetaEnum::fromType<Vcl::TFontCharset>());
                return true;
            } else {
                // An unknown Font field returns false and is reported as an unknown property.
                return false;
            }
            w->setFont(font);
            return true;
        }
        return false;
    }

    QObject *findByName(const QString &name) const
    {
        Component *root = m_root;
        // The form's own name is matched first, without regard to case.
        if (name.compare(root->name(), Qt::CaseInsensitive) == 0)
            return m_root;
        Component *c = root->findComponent(name);
        return c ? c->object() : nullptr;
    }

    void resolve()
    {
        // References are resolved before handlers, and each error reports the line of its own
        // entry.
        for (const Deferred &d : std::as_const(m_references)) {
            QObject *target = findByName(d.name);
            if (!target)
                fail(d.line, d.component, QStringLiteral("%1 names no component: %2").arg(QString::fromLatin1(d.property), d.name));
            const QMetaProperty mp = d.object->metaObject()->property(d.object->metaObject()->indexOfProperty(d.property));
            const QMetaObject *wanted = mp.metaType().metaObject();
            // The target must inherit the class that the pointer property points to; a mismatch is
            // reported with both class names.
            if (wanted && !target->inherits(wanted->className()))
                fail(d.line, d.component,
                     QStringLiteral("%1 must name a %2; %3 is a %4")
                         .arg(QString::fromLatin1(d.property), QLatin1String(wanted->className()), d.name,
                              QLatin1String(target->metaObject()->className())));
            QObject *pointer = target;
            // The pointer is wrapped in the property's own pointer type; a setter that refuses it
            // makes write fail.
            if (!mp.write(d.object, QVariant(mp.metaType(), &pointer)))
                fail(d.line, d.component, QStringLiteral("%1 does not take %2").arg(QString::fromLatin1(d.property), d.name));
        }
        for (const Deferred &d : std::as_const(m_handlers))
            bindHandler(d);
    }

    void bindHandler(const Deferred &d)
    {
        const QMetaObject *mo = d.object->metaObject();
        const QMetaProperty mp = mo->property(mo->indexOfProperty(d.property));
        const QMetaType type = mp.metaType();
        const QMetaObject *formMo = m_root->metaObject();
        QMetaMethod method;
        // Takes the first method of that name in the form's meta object, inherited ones included;
        // later overloads are not tried.
        for (int i = 0; i < formMo->methodCount(); ++i) {
            const QMetaMethod m = formMo->method(i);
            if (m.name() == d.name.toLatin1()) {
                method = m;
                break;
            }
        }
        if (!method.isValid())
            fail(d.line, d.component, QStringLiteral("%1 is no handler of %2").arg(d.name, QLatin1String(formMo->className())));
        const EventBinding binding = eventBindings().value(type.id());
        // A method that does not fit the event is reported along with the signature the event
        // needs; a fitting one is written as the event's value through bind.
        if (!binding.fits(method))
            fail(d.line, d.component,
                 QStringLiteral("handler %1 does not fit %2, which needs %3")
                     .arg(d.name, QString::fromLatin1(d.property), binding.signature()));
        mp.write(d.object, binding.bind(m_root, method));
    }

    void applyTabOrders()
    {
        // Within each parent, focusable controls follow their TabOrder.
        QHash<QWidget *, QList<QWidget *>> byParent;
        // Only controls made by this build that were given a TabOrder take part, grouped by their
        // parent.
        for (QObject *o : std::as_const(m_createdObjects)) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->parentWidget() && w->property("_tabOrder").isValid())
                byParent[w->parentWidget()].append(w);
        }
        for (auto it = byParent.begin(); it != byParent.end(); ++it) {
            QList<QWidget *> &list = it.value();
            // stable_sort keeps creation order among equal TabOrders. Orders 2, 0 and 1 on A, B
            // and C give the chain B, C, A.
            std::stable_sort(list.begin(), list.end(), [](QWidget *a, QWidget *b) {
                return a->property("_tabOrder").toInt() < b->property("_tabOrder").toInt();
            });
            for (int i = 1; i < list.size(); ++i)
                QWidget::setTabOrder(list.at(i - 1), list.at(i));
        }
    }

    void discard()
    {
        // Children were made after their parents: freeing in reverse frees no object twice.
        for (int i = int(m_createdObjects.size()) - 1; i >= 0; --i)
            delete m_createdObjects.at(i).data();
        // m_created holds plain pointers to the same objects, so it is cleared and nothing later
        // uses them.
        m_created.clear();
        m_createdObjects.clear();
    }

    TForm *m_root;
    DescriptionBuilder::FileSource m_files;
    QList<Component *> m_created;
    QList<QPointer<QObject>> m_createdObjects;
    QList<Deferred> m_references;
    QList<Deferred> m_handlers;
};

} // namespace

void DescriptionBuilder::build(TForm *root, const DescriptionTree &tree, const DescriptionBuilder::FileSource &files)
{
    // Each build gets a fresh Builder, so no lists or deferred entries carry over between
    // descriptions.
    Builder(root, files).run(tree);
}

void DescriptionBuilder::setPictureConverter(DescriptionBuilder::PictureConverter converter)
{
    // Replaces any earlier converter; an empty one makes pictures unreadable again.
    pictureConverter() = std::move(converter);
}

void DescriptionBuilder::registerEvent(QMetaType type, const EventBinding &binding)
{
    // Adds the binding, or replaces the one for that type, built-in types included.
    eventBindings().insert(type.id(), binding);
}
