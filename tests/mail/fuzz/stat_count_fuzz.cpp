// Fuzz target: any STAT reply, taken through the whole dialogue, gives a count cut from the 5th
// character to the next blank, a number only when that text is one, and the pop-up's line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mail/MailText.h"
#include "mail/Pop3Dialogue.h"

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view reply(reinterpret_cast<const char*>(data), size);
    auto cut = mail::CutStatCount(reply);
    if (cut) {
        Require(reply.size() >= 5);
        Require(reply.substr(4).starts_with(*cut));
        Require(cut->find(' ') == std::string::npos);
        Require(reply.size() > 4 + cut->size() && reply[4 + cut->size()] == ' ');
        auto count = mail::StatCountNumber(*cut);
        if (count) Require(!cut->empty());
        std::string line = mail::CountLine(*cut);
        Require(line.find(*cut) != std::string::npos);
    }

    mail::Pop3Dialogue dialogue("anna", "pw");
    for (const char* ok : {"+OK ready", "+OK", "+OK"})
        Require(dialogue.Next(std::string_view(ok)).kind == mail::Pop3Dialogue::Answer::Send);
    auto end = dialogue.Next(reply);
    if (!reply.starts_with("+OK")) {
        Require(end.kind == mail::Pop3Dialogue::Answer::Failed && end.step == 3);
        return 0;
    }
    Require(end.kind == mail::Pop3Dialogue::Answer::Done);
    Require(end.countText == cut);
    if (end.count) Require(end.countText.has_value());
    return 0;
}
