#include "engine/preview/merged_picture.h"

#include <algorithm>
#include <span>

#include "engine/preview/preview_painter.h"

namespace globetile {

namespace {

constexpr std::size_t kPixels = kPreviewPixelsPerDegree;

}  // namespace

// A square's rows, copied into its columns of its band.
class MergedPicture::BandRows : public PixelRows {
 public:
  BandRows(std::vector<Rgba>& band, std::size_t width, std::size_t firstColumn)
      : band_(band), width_(width), firstColumn_(firstColumn) {}

  void WriteRow(std::span<const Rgba> pixels) override {
    if (row_ >= kPixels) return;
    std::copy(pixels.begin(), pixels.end(), band_.data() + row_ * width_ + firstColumn_);
    ++row_;
  }

 private:
  std::vector<Rgba>& band_;
  std::size_t width_;
  std::size_t firstColumn_;
  std::size_t row_ = 0;
};

MergedPicture::MergedPicture(OutputBuffer& out, int west, int south, int east, int north,
                             std::map<int, std::size_t> squaresPerBand)
    : width_(static_cast<std::size_t>(east - west) * kPixels),
      west_(west),
      south_(south),
      nextBand_(north - 1),
      png_(out, static_cast<std::uint32_t>(width_),
           static_cast<std::uint32_t>(static_cast<std::size_t>(north - south) * kPixels)),
      squaresLeft_(std::move(squaresPerBand)) {}

// Called under the lock; a band is made when its first square comes, in
// the memory of a band written before where there is one: freed and taken
// again on other threads, each band's memory stayed with the thread that
// freed it (the allocator's arenas), a band's worth for every worker.
std::vector<Rgba>& MergedPicture::BandOf(int latitude) {
  std::vector<Rgba>& band = bands_[latitude];
  if (!band.empty()) return band;
  if (!spare_.empty()) {
    band = std::move(spare_.back());
    spare_.pop_back();
    std::fill(band.begin(), band.end(), kTransparent);
  } else {
    band.assign(width_ * kPixels, kTransparent);
  }
  return band;
}

std::unique_ptr<PixelRows> MergedPicture::RowsOf(int longitude, int latitude) {
  const std::lock_guard guard(mutex_);
  return std::make_unique<BandRows>(BandOf(latitude), width_,
                                    static_cast<std::size_t>(longitude - west_) * kPixels);
}

void MergedPicture::SquareDone(int latitude) {
  const std::lock_guard guard(mutex_);
  --squaresLeft_[latitude];
  WriteFinishedBands();
}

// Bands without squares are transparent; the rows of a band are written
// from north to south.
void MergedPicture::WriteFinishedBands() {
  const std::vector<Rgba> clear(width_, kTransparent);
  while (nextBand_ >= south_) {
    const auto left = squaresLeft_.find(nextBand_);
    if (left != squaresLeft_.end() && left->second > 0) return;
    const auto band = bands_.find(nextBand_);
    for (std::size_t row = 0; row < kPixels; ++row) {
      png_.WriteRow(band == bands_.end()
                        ? std::span<const Rgba>(clear)
                        : std::span<const Rgba>(band->second).subspan(row * width_, width_));
    }
    if (band != bands_.end()) {
      spare_.push_back(std::move(band->second));
      bands_.erase(band);
    }
    --nextBand_;
  }
}

bool MergedPicture::Finish() {
  const std::lock_guard guard(mutex_);
  WriteFinishedBands();
  return nextBand_ < south_ && png_.Finish();
}

}  // namespace globetile
