// The text of a flat code after the token level as well, kept so that the direct expansion
// copies each code's final bytes at once.
#include <algorithm>

#include "content/modules/DecompressionTables.h"

const FinalPair& DecompressionTables::ComputeFinal(std::uint32_t x) const
{
    FinalPair& final = m_final[x];
    const FlatPair& flat = m_flat[x];
    const std::uint8_t* bytes = FlatBytes(flat);
    const std::uint32_t offset = m_finalBytes.Used();
    std::int64_t need = FinalPair::kNoTokenNeed;
    for (std::uint32_t k = 0; k < flat.length; ++k) {
        const std::uint8_t c = bytes[k];
        bool kept = true;
        if (!m_tokens[c].bytes) {
            kept = m_finalBytes.Append(c);
        } else {
            const FlatPair& token = m_flatTokens[c];
            kept = token.state == FlatPair::kFlat;
            if (kept) {
                need = std::max<std::int64_t>(need, std::int64_t(m_finalBytes.Used() - offset) - k + token.peak);
                kept = m_finalBytes.Append(FlatTokenBytes(token), token.length);
            }
        }
        if (!kept || m_finalBytes.Used() - offset > 0xFFFF) {
            m_finalBytes.CutTo(offset);
            final.state = FlatPair::kNotKept;
            return final;
        }
    }
    final = {offset, m_finalBytes.Used() - offset, std::int32_t(need), FlatPair::kFlat};
    return final;
}
