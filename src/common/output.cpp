/*
 * Draws report Documents, which are pages of items placed in millimetres, onto a paged device and
 * sends them to a printer, a PDF file or the preview window. render derives dotsPerMm from the
 * device's logical DPI and passes it to renderPage, so the painter itself is never scaled. Barcode
 * bars snap to whole dots only when that resolution is the printer's own. print uses the default
 * printer unless setPrintToPdfDir has set a folder; then it claims the next free print-n.pdf
 * through the shared pdfDir and pdfCounter. The two PageStream classes take pages one at a time,
 * either into one PDF writer or as one print job per page.
 */
#include "common/output.h"

#include "common/appfont.h"
#include "common/barcode.h"
#include "common/messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>

#include <cmath>

namespace report {

namespace {

// When this is empty, print goes to the real printer.
QString pdfDir;
int pdfCounter = 0;  // the number last taken in pdfDir

// The highest n of the print-n.pdf files in dir (0 when there are none): a run goes on after
// the jobs of the runs before, which may not have been printed yet.
int highestPrintNumber(const QString& dir)
{
    // The glob below also matches names such as print-x.pdf; this pattern keeps only digits. A
    // number too large for int fails toInt and is ignored.
    static const QRegularExpression name(QStringLiteral("^print-(\\d+)\\.pdf$"));
    int highest = 0;
    const QStringList files = QDir(dir).entryList({QStringLiteral("print-*.pdf")}, QDir::Files);
    for (const QString& file : files) {
        const QRegularExpressionMatch m = name.match(file);
        bool ok = false;
        const int n = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
        if (ok && n > highest) highest = n;
    }
    return highest;
}

QPageLayout pageLayout(const Document& doc)
{
    // ExactMatch keeps custom sizes such as ticket strips instead of snapping them to the nearest
    // standard size. Zero margins make item millimetres count from the paper's edge.
    const QPageSize size(doc.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void setPrintToPdfDir(const QString& dir)
{
    pdfDir = dir;
    pdfCounter = 0;
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // Numbering continues after the highest file already in the folder, so a new run never reuses
    // an earlier run's numbers.
    pdfCounter = highestPrintNumber(dir);
}

QString printToPdfDir()
{
    return pdfDir;
}

namespace {

// The ascent of 宋体 as a fraction of its em, used by renderPage to align top-placed text.
constexpr double kSongtiAscent = 0.859;

void drawBarcode(const Item& item, QPainter& painter, double dotsPerMm, double printerDotsPerMm)
{
    const barcode::Symbol symbol = barcode::code128(item.text);
    // Text that cannot form a valid symbol draws nothing.
    if (!symbol.valid()) return;
    const double module = barcode::moduleWidth(symbol.modulesWithQuietZones(), item.rect.width(),
                                               item.penMm, printerDotsPerMm);
    // Bars start after the left quiet zone. bar.start and bar.width are counted in modules, and
    // step converts one module into device units.
    double x0 = (item.rect.left() + barcode::kQuietZoneModules * module) * dotsPerMm;
    double y0 = item.rect.top() * dotsPerMm;
    double height = item.rect.height() * dotsPerMm;
    double step = module * dotsPerMm;
    if (printerDotsPerMm > 0) {
        // Whole dots: every bar and space of one width prints alike.
        x0 = std::round(x0);
        y0 = std::round(y0);
        height = std::round(height);
        // For example, at 600 dpi one mm is 23.62 dots, so a 0.35 mm module is 8.27 dots and is
        // drawn as 8. The printed symbol can therefore be slightly narrower or wider than the
        // module width asked for.
        step = std::round(step);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const barcode::Bar& bar : symbol.bars)
        painter.drawRect(QRectF(x0 + bar.start * step, y0, bar.width * step, height));
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

void renderPage(const Page& page, QPainter& painter, double dotsPerMm, double printerDotsPerMm)
{
    auto mm = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm,
                      r.height() * dotsPerMm);
    };
    for (const Item& item : page.items) {
        // Hidden items stay in the page data but are skipped here.
        if (item.hidden) continue;
        switch (item.kind) {
            case Item::Text: {
                QFont font = songti(item.style.pointSize);
                font.setBold(item.style.bold);
                painter.setFont(font);
                painter.setPen(Qt::black);
                QRectF box = mm(item.rect);
                if (item.style.align & Qt::AlignTop) {
                    // Fields placed by their top edge were laid out for 宋体, whose ascent is 0.859
                    // em; a fallback font with a taller ascent would sit lower and run into what is
                    // below (the barcodes of a ticket). Put the baseline where 宋体's would be.
                    const double em = item.style.pointSize * dotsPerMm * 25.4 / 72;
                    const double shift =
                        QFontMetricsF(font, painter.device()).ascent() - kSongtiAscent * em;
                    if (shift > 0) box.translate(0, -shift);
                }
                painter.drawText(box, int(item.style.align) | Qt::TextSingleLine, item.text);
                break;
            }
            case Item::Line:
                painter.setPen(QPen(Qt::black, item.penMm * dotsPerMm));
                // The rect is used as two end points, from topLeft to bottomRight. mm() keeps
                // negative widths and heights, so a line drawn leftwards or upwards keeps its
                // direction.
                painter.drawLine(mm(item.rect).topLeft(), mm(item.rect).bottomRight());
                break;
            case Item::Box:
                painter.setPen(QPen(Qt::black, item.penMm * dotsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(mm(item.rect));
                break;
            case Item::Barcode:
                drawBarcode(item, painter, dotsPerMm, printerDotsPerMm);
                break;
            case Item::Image:
                // save and restore keep the smoothing hint from affecting the items drawn after
                // this one.
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(mm(item.rect), item.image);
                painter.restore();
                break;
        }
    }
}

void render(const Document& doc, QPainter& painter, QPagedPaintDevice& device, bool dotsKnown)
{
    // The device's own resolution converts millimetres once; the painter stays unscaled, so
    // point sizes of fonts keep their meaning.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) device.newPage();
        // A new page is started before every page except the first, because the device already has
        // an open first page. Passing 0 as printerDotsPerMm turns off snapping barcodes to whole
        // dots.
        renderPage(doc.pages[i], painter, dotsPerMm, dotsKnown ? dotsPerMm : 0);
    }
}

namespace {

bool paintPdf(const Document& doc, QPdfWriter& writer, const QString& path, QString* error)
{
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Ventrel"));
    // 600 dots per inch gives 23.62 units per mm for render. The PDF's printer is unknown, so
    // render is called with dotsKnown false.
    writer.setResolution(600);
    writer.setPageLayout(pageLayout(doc));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    render(doc, painter, writer, false);
    painter.end();
    return true;
}

// The next free print-n.pdf of the print-to-PDF folder, created empty and held open. The file
// is created only if it does not exist, so neither an earlier run's file nor one that another
// program took a moment ago is overwritten: a number found taken is skipped.
bool nextPrintFile(QFile& file, QString* error)
{
    constexpr int kTries = 100000;
    for (int i = 0; i < kTries; ++i) {
        file.setFileName(QDir(pdfDir).filePath(
            QStringLiteral("print-%1.pdf").arg(++pdfCounter, 4, 10, QLatin1Char('0'))));
        // NewOnly makes the open fail when the name already exists, so an existing file is never
        // truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
        if (!file.exists()) break;  // not a clash: the folder cannot be written
    }
    *error = QStringLiteral("无法写入文件 %1").arg(file.fileName());
    return false;
}

bool printToFolder(const Document& doc, QString* error)
{
    QFile file;
    if (!nextPrintFile(file, error)) return false;
    // The writer draws into the already open file. Because file is declared before writer, the
    // writer is destroyed first and the file is closed after it.
    QPdfWriter writer(&file);
    if (paintPdf(doc, writer, file.fileName(), error)) return true;
    // Removes the empty numbered file if painting could not start.
    file.remove();
    return false;
}

}  // namespace

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    return paintPdf(doc, writer, path, error);
}

bool print(const Document& doc, QWidget* parent)
{
    // A print-to-PDF folder takes priority, so the default-printer check below is not reached.
    if (!pdfDir.isEmpty()) {
        QString error;
        if (!printToFolder(doc, &error)) {
            msg::error(error, QStringLiteral("错误"), parent);
            return false;
        }
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        msg::warning(
            QStringLiteral("这台电脑没有设置默认打印机，无法打印。\n可以在预览中另存为 PDF。"),
            QStringLiteral("提示"), parent);
        return false;
    }
    // HighResolution uses the printer's own resolution, which lets render align barcodes to real
    // dots (dotsKnown true).
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayout(doc));
    QPainter painter;
    if (!painter.begin(&printer)) {
        msg::error(QStringLiteral("打印机没有响应，未能打印。"), QStringLiteral("错误"), parent);
        return false;
    }
    render(doc, painter, printer, true);
    painter.end();
    return true;
}

namespace {

class PdfStream : public PageStream {
public:
    PdfStream(const QString& path, const QString& title, const QSizeF& paperMm)
        : writer_(path), path_(path)
    {
        writer_.setTitle(title);
        writer_.setCreator(QStringLiteral("Ventrel"));
        writer_.setResolution(600);
        Document paper;
        paper.paperMm = paperMm;
        writer_.setPageLayout(pageLayout(paper));
        dotsPerMm_ = writer_.logicalDpiX() / 25.4;
    }
    bool add(const Page& page) override
    {
        // The painter is started on the first page, so creating the stream cannot fail; a file
        // that cannot be opened is reported by the first add.
        if (pages_ == 0 && !painter_.begin(&writer_)) {
            error_ = QStringLiteral("无法写入文件 %1").arg(path_);
            return false;
        }
        // Every page after the first needs newPage, because begin already opened the first page.
        if (pages_ > 0) writer_.newPage();
        renderPage(page, painter_, dotsPerMm_, 0);
        ++pages_;
        return true;
    }
    bool finish() override
    {
        // Starting and ending the painter even with no pages still writes a PDF file. end's result
        // becomes finish's result.
        if (pages_ == 0 && !painter_.begin(&writer_)) {  // an empty run still leaves a file
            error_ = QStringLiteral("无法写入文件 %1").arg(path_);
            return false;
        }
        return painter_.end();
    }

private:
    QPdfWriter writer_;
    QPainter painter_;
    QString path_;
    double dotsPerMm_ = 0;
    int pages_ = 0;
};

class PrintJobStream : public PageStream {
public:
    PrintJobStream(const QString& title, const QSizeF& paperMm, QWidget* parent) : parent_(parent)
    {
        doc_.title = title;
        doc_.paperMm = paperMm;
    }
    bool add(const Page& page) override
    {
        // doc_ is reused and holds only the current page, so each page becomes its own print job.
        // print has already shown why it failed, so error_ carries only a general message.
        doc_.pages = {page};
        if (!print(doc_, parent_)) {
            error_ = QStringLiteral("打印没有完成");
            return false;
        }
        return true;
    }
    bool finish() override { return true; }

private:
    Document doc_;
    QWidget* parent_;
};

}  // namespace

std::unique_ptr<PageStream> pdfStream(const QString& path, const QString& title,
                                      const QSizeF& paperMm)
{
    return std::make_unique<PdfStream>(path, title, paperMm);
}

std::unique_ptr<PageStream> printJobStream(const QString& title, const QSizeF& paperMm,
                                           QWidget* parent)
{
    return std::make_unique<PrintJobStream>(title, paperMm, parent);
}

void preview(const Document& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayout(doc));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("打印预览") : doc.title);
    // The preview requests a repaint whenever it needs one. doc is captured by reference, which
    // stays valid because exec below blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc](QPrinter* p) {
        QPainter painter(p);
        render(doc, painter, *p, true);
    });
    // The save action is added only if the dialog has a toolbar.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* save = bar->addAction(QStringLiteral("另存为PDF"));
        QObject::connect(save, &QAction::triggered, &dialog, [&doc, &dialog] {
            const QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("另存为PDF"),
                                                              doc.title + QStringLiteral(".pdf"),
                                                              QStringLiteral("PDF 文件 (*.pdf)"));
            QString error;
            // A cancelled file dialog returns an empty path, and then nothing is written.
            if (!path.isEmpty() && !writePdf(doc, path, &error))
                msg::error(error, QStringLiteral("错误"), &dialog);
        });
    }
    dialog.resize(900, 700);
    dialog.exec();
}

}  // namespace report
