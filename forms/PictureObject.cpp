/*
 * Shows a picture inside a form: the image found at a path, the image carried by a binary field,
 * or a note saying why none can be shown. The nested Box widget paints from the object's m_image
 * and m_note. Every change goes through setImage, which stores both and asks the box to repaint.
 * Paths are resolved against the database folder for reading and, when the definition asks, made
 * relative again for saving; m_path holds the path last set, or is empty for pictures from bytes.
 * isSetPathGesture decides from the definition which taps on the box ask for a new picture.
 */
#include "PictureObject.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QPainter>

// The box itself: the image, stretched or at its own size, or a note in its place.
class PictureObject::Box : public QFrame {
public:
    Box(const PictureObject &object, QWidget *parent) : QFrame(parent), m_object(object) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect area = contentsRect();
        const QImage &image = m_object.m_image;
        if (!image.isNull()) {
            // Stretching scales the whole image into the contents rectangle; otherwise the image
            // is drawn at its own size from the top-left corner, and any part beyond the box is
            // cut off.
            if (m_object.definition().stretchImage)
                painter.drawImage(area, image);
            else
                painter.drawImage(area.topLeft(), image, QRect(QPoint(0, 0), area.size()));
        } else if (!m_object.m_note.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            // The note is inset by 2 pixels and word-wrapped so long paths stay inside the box.
            painter.drawText(area.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, m_object.m_note);
        }
    }

private:
    const PictureObject &m_object;
};

PictureObject::PictureObject(const FormObjectDef &definition, const QString &databaseFolder, QWidget *surface,
                             QObject *parent)
    : FormObject(definition, parent)
    , m_box(new Box(*this, surface))
    , m_databaseFolder(databaseFolder)
{
    if (definition.showBorder)
        m_box->setFrameShape(QFrame::Box);
    adopt(m_box, false, false);
}

PictureObject::~PictureObject() = default;

QWidget *PictureObject::widget() const
{
    return m_box;
}

QString PictureObject::fileFilter()
{
    return QStringLiteral("Pictures (*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif||");
}

QString PictureObject::filePath(const QString &path) const
{
    // Empty or absolute paths, or a missing database folder, pass unchanged; with folder "/db",
    // "pics/a.png" becomes "/db/pics/a.png".
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || m_databaseFolder.isEmpty())
        return path;
    return QDir(m_databaseFolder).filePath(path);
}

QImage PictureObject::readImage(const QString &file, QString *problem)
{
    // The existence check comes first so that a missing file and an unreadable one get different
    // notes.
    if (!QFileInfo(file).isFile()) {
        if (problem)
            *problem = QStringLiteral("Picture not found:\n%1").arg(file);
        return QImage();
    }
    QImageReader reader(file);
    // Applies orientation metadata stored in the file, such as EXIF rotation, while reading.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() && problem)
        *problem = QStringLiteral("Not a picture that can be shown:\n%1").arg(file);
    return image;
}

void PictureObject::setImage(const QImage &image, const QString &note)
{
    m_image = image;
    m_note = note;
    m_box->update();
}

bool PictureObject::showPath(const QString &path)
{
    // The path is kept even when loading fails, so value() and the saved text still hold what was
    // set.
    m_path = path;
    // A blank path clears both the picture and the note, and counts as success.
    if (path.trimmed().isEmpty()) {
        setImage(QImage(), QString());
        return true;
    }
    QString problem;
    const QImage image = readImage(filePath(path), &problem);
    setImage(image, problem);
    return !image.isNull();
}

void PictureObject::showRecordText(const QString &text)
{
    showPath(text);
}

void PictureObject::showRecordBytes(const QByteArray &bytes)
{
    // A binary field holds the picture itself, maybe wrapped in a package: the picture
    // it carries is found by its signature.
    m_path.clear();
    // The whole array is tried as an image first; the signatures are searched only if that fails.
    QImage image = QImage::fromData(bytes);
    // A few tries per signature: the bytes of a large package may hold them by chance.
    for (const char *signature : {"BM", "\x89PNG", "\xFF\xD8\xFF", "GIF8"}) {
        int at = bytes.indexOf(signature);
        // Offset 0 is skipped because the whole-array decode above already tried it. Each
        // signature gets at most 8 offsets, and each search starts one byte past the last one
        // found.
        for (int tries = 0; image.isNull() && at > 0 && tries < 8; ++tries, at = bytes.indexOf(signature, at + 1))
            image = QImage::fromData(QByteArrayView(bytes).sliced(at));
        if (!image.isNull())
            break;
    }
    // The note appears only when the field holds bytes that give no image; an empty field shows
    // nothing.
    setImage(image, image.isNull() && !bytes.isEmpty() ? QStringLiteral("The field holds no picture that can be shown")
                                                        : QString());
}

void PictureObject::showDefault()
{
    showPath(m_definition.picturePath);
}

void PictureObject::showInexistentField()
{
    // The path is cleared, so value() and textToSave give empty text.
    m_path.clear();
    setImage(QImage(), kInexistentField);
}

bool PictureObject::setValue(const QString &value, QString &error)
{
    error.clear();
    if (showPath(value))
        return true;
    // The specific reason is already shown in the box; the script receives this general message.
    error = QStringLiteral("Error setting picture");
    return false;
}

bool PictureObject::textToSave(QString &text, QString &problem) const
{
    problem.clear();
    text = m_path;
    // Only an absolute path is rewritten: with folder "/db", "/db/pics/a.png" is saved as
    // "pics/a.png", while relative paths are saved as set.
    if (m_definition.storeRelativePath && !m_databaseFolder.isEmpty() && QFileInfo(m_path).isAbsolute())
        text = QDir(m_databaseFolder).relativeFilePath(m_path);
    return true;
}

bool PictureObject::isSetPathGesture(bool doubleTap, const QPoint &pos) const
{
    // In double-tap mode only a double-tap counts; in every other mode a double-tap never does.
    const int mode = m_definition.setPathMode;
    if (mode == FormObjectDef::SetPathDoubleTap)
        return doubleTap;
    if (doubleTap)
        return false;
    if (mode == FormObjectDef::SetPathTap)
        return true;
    // The corner zones: a quarter of the box each way, at least 12 pixels.
    const QSize size = m_box->size();
    // The zones are capped at the box size. A 200x100 box has zones 50 wide and 25 high, so a tap
    // at (10, 90) is bottom-left. An 8-pixel-wide box has one zone 8 wide, which counts as both
    // left and right.
    const int zoneX = qMin(size.width(), qMax(12, size.width() / 4));
    const int zoneY = qMin(size.height(), qMax(12, size.height() / 4));
    const bool left = pos.x() < zoneX;
    const bool right = pos.x() >= size.width() - zoneX;
    const bool top = pos.y() < zoneY;
    const bool bottom = pos.y() >= size.height() - zoneY;
    switch (mode) {
    case FormObjectDef::SetPathTapTopLeft: return top && left;
    case FormObjectDef::SetPathTapTopRight: return top && right;
    case FormObjectDef::SetPathTapBottomLeft: return bottom && left;
    case FormObjectDef::SetPathTapBottomRight: return bottom && right;
    default: return false;
    }
}
