/*
 * Splits a multipart/form-data body into its parts for the fake service's form handlers.
 * parseMultipart reads the boundary from the content type, then walks the body from one delimiter
 * to the next. Each part's headers run up to the blank line, and its bytes run up to the CRLF
 * before the next delimiter. parameter pulls the quoted name and filename out of
 * Content-Disposition.
 */
#include "multipart.h"

#include <QRegularExpression>

namespace fake {

namespace {

// A quoted parameter of a header, its backslash escapes undone.
std::optional<QString> parameter(const QByteArray& header, const char* name) {
    // The parameter must follow the start or a semicolon, so looking for name does not match
    // inside filename=. Only quoted values are found; for example, filename="a\"b.png" gives
    // a"b.png.
    const QRegularExpression re(
        QStringLiteral("(?:^|;)\\s*%1=\"((?:[^\"\\\\]|\\\\.)*)\"").arg(QLatin1String(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromUtf8(header));
    if (!m.hasMatch())
        return std::nullopt;
    const QString quoted = m.captured(1);
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == QLatin1Char('\\') && i + 1 < quoted.size())
            ++i;
        out += quoted[i];
    }
    return out;
}

} // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const qsizetype at = contentType.toLower().indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    // Everything after boundary= is taken as the boundary, with surrounding quotes removed.
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    while (true) {
        pos += delimiter.size();
        // After a delimiter, "--" marks the closing one and returns the parts read so far;
        // anything other than CRLF makes the body malformed.
        if (body.mid(pos, 2) == "--")
            return parts;
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        // If a part's headers do not end before the next delimiter, or there is no next delimiter,
        // the whole body is malformed.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return std::nullopt;
        FormPart part;
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name").value_or(QString());
                part.fileName = parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // The data runs from after the blank line to just before the CRLF that precedes the next
        // delimiter, and pos then moves onto that delimiter.
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        pos = next + 2;
    }
}

} // namespace fake
