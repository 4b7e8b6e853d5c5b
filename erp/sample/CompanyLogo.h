#pragma once
// Company logos of the sample ERP, drawn in code (shapes only, no fonts, so every machine draws the
// same pixels) and encoded the way the ERP stores them.
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace erp::sample {

QImage drawCompanyLogo(const QColor &color, int variant);

QByteArray encodeImage(const QImage &image, const char *format);  // "BMP" (the ERP's), "PNG", ...

}  // namespace erp::sample
