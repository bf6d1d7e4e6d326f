#pragma once
#include "listing_writer.h"

#include <optional>

namespace velmor {

// Where a listing takes its values from: the image of a read, or what an opened list holds in
// its place. Positions count from 1 as in the image.
class ListingSource {
  public:
    virtual ~ListingSource() = default;
    // Whether every position a listing of types 7 and 8 reads can be answered.
    virtual bool complete() const = 0;
    // Image byte p; 0 when the source has none.
    virtual int byte(int p) const = 0;
    // Chip, generation, identity lines 1 to 4 and the stamp.
    virtual void read_identity(const TextTables& texts, DecoderIdentity& id) const = 0;
    // count bytes from first as text in the files' code page.
    QString text(int first, int count) const;
    // The image of a read is recorded; an opened list is only shown.
    virtual ListingUse use() const { return ListingUse::Record; }
    // The firmware sublevel whose layout is listed: the read's, or the opened list's own.
    virtual int sublevel(const DecoderState& read) const { return read.firmware_sublevel; }
};

// The memory image of a read of decoder type 7 or 8.
class ImageSource final : public ListingSource {
  public:
    explicit ImageSource(const DecoderImage& image) : image_(image) {}
    bool complete() const override;
    int byte(int p) const override { return std::max(0, image_.byte(p)); }
    void read_identity(const TextTables& texts, DecoderIdentity& id) const override;

  private:
    const DecoderImage& image_;
};

// A listing writer that reads its bytes from a source.
class SourceWriter final : public ListingWriter {
  public:
    SourceWriter(Session& s, const ListingSource& source);
    int byte(int p) const override { return source_.byte(p); }
    const ListingSource& source() const { return source_; }

  private:
    const ListingSource& source_;
};

// Where the tails of the firmware-6 and the battery listing differ.
struct TailOptions {
    bool opening_blank = true; // firmware 6 opens the tail with a blank line of its own
    bool speed_table = true;   // false: straight to the identification block
    std::optional<QString> caption_end = std::nullopt; // closes Programm_Kennung after a decoded stamp
    bool checked_maintenance = false;                  // second half only when image byte 553 is 32 to 122
    bool end_lines = false;                            // sublevel, firmware, maintenance and correction bytes
};

// The tail of a listing of types 7 and 8: the stored speed table under its headings, the
// identification block with the summary and identity labels, the end lines and the menus.
void list_tail(SourceWriter& w, ListingUi& ui, const TailOptions& options);

// The identification block alone: identity lines, labels, stamp parts and the maintenance line.
void list_identification(SourceWriter& w, ListingUi& ui, const std::optional<QString>& caption_end,
                         bool checked_maintenance);

} // namespace velmor
