#pragma once

#include "FormObject.h"

#include <QImage>

class QFrame;

// A picture box: shows the image whose path is in the bound field (a relative path is
// taken from the database's folder), or the image a binary field carries. What cannot be
// shown (a missing file, a file that is no image) is said inside the box.
class PictureObject : public FormObject {
    Q_OBJECT
public:
    PictureObject(const FormObjectDef &definition, const QString &databaseFolder, QWidget *surface,
                  QObject *parent = nullptr);
    ~PictureObject() override;

    QWidget *widget() const override;
    bool isDataAware() const override { return true; }
    // The path, made relative to the database's folder when the box stores relative paths.
    bool textToSave(QString &text, QString &problem) const override;
    QString value() const override { return m_path; }
    bool setValue(const QString &value, QString &error) override;

    // Shows the picture of the path; false (the reason shown in the box) when it cannot.
    bool showPath(const QString &path);
    QString path() const { return m_path; }
    bool hasImage() const { return !m_image.isNull(); }
    QString note() const { return m_note; }
    QImage image() const { return m_image; }
    // The path as a file: relative paths start at the database's folder.
    QString filePath(const QString &path) const;

    // Whether a tap (or double-tap) at pos in the box asks for a new picture.
    bool isSetPathGesture(bool doubleTap, const QPoint &pos) const;
    // The filter of the picture file chooser.
    static QString fileFilter();
    // Reads an image file; a null image when the file is missing or no image.
    static QImage readImage(const QString &file, QString *problem);

protected:
    void showRecordText(const QString &text) override;
    void showRecordBytes(const QByteArray &bytes) override;
    void showDefault() override;
    void showInexistentField() override;

private:
    void setImage(const QImage &image, const QString &note);

    class Box;
    Box *m_box;
    QString m_databaseFolder;
    QString m_path;
    QImage m_image;
    QString m_note;
};
