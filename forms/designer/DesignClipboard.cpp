/*
 * Keeps copied objects in one function-local static list, so the clipboard lasts the whole run and
 * every designer shares it. put shifts rects by the scroll and converts them to stored units with
 * FormRowCodec; take converts them back to pixels and shifts them by the scroll given then.
 */
#include "DesignClipboard.h"

#include "FormRowCodec.h"

namespace {
QVector<FormObjectDef> &store()
{
    static QVector<FormObjectDef> objects;
    return objects;
}

QRect converted(const QRect &r, int (*convert)(int, int))
{
    // Each of x, y, width and height is converted on its own, with 1 as the second argument.
    return QRect(convert(r.x(), 1), convert(r.y(), 1), convert(r.width(), 1), convert(r.height(), 1));
}
} // namespace

void DesignClipboard::put(const QVector<FormObjectDef> &objects, const QPoint &scroll)
{
    QVector<FormObjectDef> kept;
    kept.reserve(objects.size());
    for (FormObjectDef def : objects) {
        def.rect = converted(def.rect.translated(-scroll), &FormRowCodec::toStored);
        kept << def;
    }
    // The whole content is replaced, so an earlier copy is lost.
    store() = kept;
}

QVector<FormObjectDef> DesignClipboard::take(const QPoint &scroll)
{
    QVector<FormObjectDef> out;
    for (FormObjectDef def : store()) {
        def.rect = converted(def.rect, &FormRowCodec::toPixels).translated(scroll);
        out << def;
    }
    return out;
}

bool DesignClipboard::isEmpty()
{
    return store().isEmpty();
}

int DesignClipboard::size()
{
    return int(store().size());
}

void DesignClipboard::clear()
{
    store().clear();
}
