/*
 * Asks for a zoom percentage with a spin box and a slider that share the range 40 to 300. Each
 * control's valueChanged sets the other; because a setter given the current value emits nothing,
 * the exchange stops after one round. percent() reads the box, and the slider mirrors it.
 */
#include "CustomZoomDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kMinimum = 40;
constexpr int kMaximum = 300;
}

CustomZoomDialog::CustomZoomDialog(int percent, QWidget *parent)
    : QDialog(parent)
    , m_box(new QSpinBox(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    setWindowTitle(QStringLiteral("Custom Zoom"));
    m_box->setRange(kMinimum, kMaximum);
    m_box->setSuffix(QStringLiteral("%"));
    m_slider->setRange(kMinimum, kMaximum);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("40%"), this));
    row->addWidget(m_slider, 1);
    row->addWidget(new QLabel(QStringLiteral("300%"), this));
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_box, qOverload<int>(&QSpinBox::valueChanged), m_slider, &QSlider::setValue);
    connect(m_slider, &QSlider::valueChanged, m_box, &QSpinBox::setValue);
    // This runs after the connections are made, so the slider starts at the box's value.
    setPercent(percent);
}

int CustomZoomDialog::percent() const
{
    return m_box->value();
}

void CustomZoomDialog::setPercent(int percent)
{
    // Out-of-range values are clamped: 500 becomes 300 and 10 becomes 40.
    m_box->setValue(qBound(kMinimum, percent, kMaximum));
}
