#pragma once
// Places laid-out bands on pages: page header at the top, page footer at the bottom, bands in
// between; a band that does not fit is split between atoms or moved to the next page.
#include "platform/report/Generator.h"

namespace platform::report {

class Paginator : public BandSink {
public:
    explicit Paginator(Generator &generator);

    void start();   // opens the first page
    void finish();  // closes the last page
    void place(Chunk &&chunk) override;
    void breakPage() override;

    int pageNumber() const { return m_pageNumber; }

private:
    static constexpr double NoCut = 1e300;

    void startPage();
    void finishPage();
    void newPage(const Chunk &chunk, double offset);
    bool atBodyTop() const;
    double findCut(const Chunk &chunk, double offset, double available) const;
    double nextTopAfter(const Chunk &chunk, double offset) const;
    void emitRange(const Chunk &chunk, double from, double to, double dy);
    void emitItem(const PageItem &item, double dy);
    void makeRoomBefore(const PageItem &number, const FontSpec &font);

    Generator &m_gen;
    Document &m_doc;
    Page m_page;
    int m_pageNumber = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    bool m_open = false;
    int m_lastPageItems = 0;
};

}  // namespace platform::report
