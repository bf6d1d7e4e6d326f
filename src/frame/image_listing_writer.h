#pragma once
#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"

#include <QStringList>
#include <algorithm>

namespace velmor {

// What a listing does with the values it lists.
enum class ListingUse {
    // The image of a read: its values go into column 2 of the CV table and the decoder's state.
    Record,
    // An opened list: each CV shows its own value in the CV table, and nothing is written.
    Show,
};

// Collects the lines of a memory-image listing and, when it records, writes the values it lists
// into column 2 of the CV table; finish() appends the lines to the main list.
class ImageListingWriter {
  public:
    ImageListingWriter(Session& s, const DecoderImage& image, ListingUse use = ListingUse::Record)
        : s_(s), image_(image), use_(use) {}
    virtual ~ImageListingWriter() = default;

    bool records() const { return use_ == ListingUse::Record; }

    // The listings run on whole images only; a byte outside one reads as 0. A listing that
    // takes its values from elsewhere reads them here.
    virtual int byte(int p) const { return std::max(0, image_.byte(p)); }
    QString text(int p) const { return QString::number(byte(p)); }
    // The value listed for CV n kept at position p: the byte there, or the CV's own value in the
    // table when showing (CVs that share a byte keep values of their own there).
    QString cv_text(int n, int p) const { return records() ? text(p) : s_.cv_table.cell(n, 2); }
    void line(const QString& l) { lines_.append(l); }
    void col2(int cv, const QString& v) {
        if (records()) s_.cv_table.set(cv, 2, v);
    }

    // A CV line from its image position, the same text into column 2.
    void cv(int n, int position) {
        const QString v = cv_text(n, position);
        line(cv_line(n, v));
        col2(n, v);
    }
    // CVs from..to at position CV + offset.
    void cvs(int from, int to, int offset) {
        for (int n = from; n <= to; ++n)
            cv(n, n + offset);
    }
    void core_cv(int n) { cv(n, core_cv_position(n)); }
    void core_range(int from, int to) {
        for (int n = from; n <= to; ++n)
            core_cv(n);
    }

    // Drops the lines not yet appended: a listing that gave way to a new read adds nothing.
    void discard() { lines_.clear(); }
    void finish() {
        if (!lines_.isEmpty()) s_.main_list.setStringList(s_.main_list.stringList() + lines_);
        lines_.clear();
    }

    Session& session() { return s_; }
    const DecoderImage& image() const { return image_; }

  protected:
    Session& s_;
    const DecoderImage& image_;
    const ListingUse use_;
    QStringList lines_;
};

} // namespace velmor
