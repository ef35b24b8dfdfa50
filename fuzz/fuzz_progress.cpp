// The progress store on a hostile file: loading, saving and loading again must give back the
// same document, the saved text must be pure ASCII, and saving what was reloaded must give the
// same text again. Scoring a question of the file must then leave a well-formed record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/atomic_file.hpp"
#include "core/progress.hpp"
#include "fuzz_support.hpp"

namespace {

namespace fs = std::filesystem;
using varnelle::fuzz::broken;

std::string saved_text(varnelle::Progress& progress) {
    progress.save();
    return varnelle::read_file_bytes(progress.path);
}

void check_ascii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) broken("the saved text is not ASCII");
}

// Reads every record through q, as the statistics do, and scores the first question.
void score_first_question(varnelle::Progress& progress) {
    std::string first;
    for (const auto& [id, record] : progress.data["questions"].items()) {
        progress.q(id);
        if (first.empty()) first = id;
    }
    if (first.empty()) return;
    const auto before = progress.q(first);
    progress.record(first, true);
    const auto after = progress.q(first);
    if (!after || after->seen < 1 || after->history.empty() || after->history.back() != 1 || after->box < 1)
        broken("a scored record does not read back");
    if (before && after->seen < before->seen) broken("seen went down");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = varnelle::fuzz::scratch_dir() / "user";
    fs::remove_all(folder);  // also the unreadable file that the last run moved aside
    fs::create_directories(folder);
    const fs::path path = folder / "progress_fz.json";
    varnelle::fuzz::write_bytes(path, std::string_view(reinterpret_cast<const char*>(data), size));

    varnelle::fuzz::FixedClock clock;
    varnelle::Progress first(path, clock, varnelle::real_file_ops());
    const std::string text = saved_text(first);
    check_ascii(text);

    varnelle::Progress second(path, clock, varnelle::real_file_ops());
    if (second.data != first.data) broken("the reloaded document differs from the loaded one");
    if (saved_text(second) != text) broken("saving the reloaded document gave another text");

    score_first_question(second);
    const std::string scored = saved_text(second);
    check_ascii(scored);
    if (varnelle::Progress(path, clock, varnelle::real_file_ops()).data != second.data)
        broken("the scored document does not reload");
    return 0;
}
