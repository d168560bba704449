#include "keypads/fixed_keypad_layouts.h"

#include <array>

namespace numerel {

namespace {

constexpr int kMargin = 4;
constexpr int kGap = 1;
constexpr int kFixedKeypadHelpTopic = 5;

constexpr std::array<FixedKeyDescription, 27> kHebrewKeys{{
    {"SpeedButton1", 1, 1, "Aleph (A)", "\u05D0"},
    {"SpeedButton2", 1, 2, "Beth (B)", "\u05D1"},
    {"SpeedButton3", 1, 3, "Gimel (G)", "\u05D2"},
    {"SpeedButton4", 1, 4, "Daleth (D)", "\u05D3"},
    {"SpeedButton5", 1, 5, "Heh (H)", "\u05D4"},
    {"SpeedButton6", 1, 6, "Vau (V)", "\u05D5"},
    {"SpeedButton7", 1, 7, "Zain (Z)", "\u05D6"},
    {"SpeedButton8", 2, 1, "Cheth (Ch)", "\u05D7"},
    {"SpeedButton9", 2, 2, "Teth (T)", "\u05D8"},
    {"SpeedButton10", 2, 3, "Yod (Y)", "\u05D9"},
    {"SpeedButton11", 2, 4, "Kaph (K)", "\u05DB"},
    {"SpeedButton12", 2, 5, "Lamed (L)", "\u05DC"},
    {"SpeedButton13", 2, 6, "Mem (M)", "\u05DE"},
    {"SpeedButton14", 2, 7, "Nun (N)", "\u05E0"},
    {"SpeedButton15", 3, 1, "Samekh (S)", "\u05E1"},
    {"SpeedButton16", 3, 2, "Ayin (O)", "\u05E2"},
    {"SpeedButton17", 3, 3, "Peh (P)", "\u05E4"},
    {"SpeedButton18", 3, 4, "Tzaddi (Tz)", "\u05E6"},
    {"SpeedButton19", 3, 5, "Qoph (Q)", "\u05E7"},
    {"SpeedButton20", 3, 6, "Resh (R)", "\u05E8"},
    {"SpeedButton21", 3, 7, "Shin (Sh)", "\u05E9"},
    {"SpeedButton22", 4, 1, "Tau (Th)", "\u05EA"},
    {"SpeedButton23", 4, 2, "Kaph fin. (K.)", "\u05DA"},
    {"SpeedButton24", 4, 3, "Mem fin. (M.)", "\u05DD"},
    {"SpeedButton25", 4, 4, "Nun fin. (N.)", "\u05DF"},
    {"SpeedButton26", 4, 5, "Peh fin. (P.)", "\u05E3"},
    {"SpeedButton27", 4, 6, "Tz fin. (Tz.)", "\u05E5"},
}};

// Capital and small letter side by side; digamma, koppa, sampi and stigma
// are the old letters of the numerals.
constexpr std::array<FixedKeyDescription, 28> kGreekKeys{{
    {"SpeedButton1", 1, 1, "alpha", "\u0391\u03B1"},
    {"SpeedButton2", 1, 2, "beta", "\u0392\u03B2"},
    {"SpeedButton8", 1, 3, "gamma", "\u0393\u03B3"},
    {"SpeedButton4", 1, 4, "delta", "\u0394\u03B4"},
    {"SpeedButton6", 1, 5, "epsilon", "\u0395\u03B5"},
    {"SpeedButton5", 1, 6, "digamma", "\u03DC\u03DD"},
    {"SpeedButton25", 1, 7, "zeta", "\u0396\u03B6"},
    {"SpeedButton7", 1, 8, "eta", "\u0397\u03B7"},
    {"SpeedButton26", 1, 9, "theta", "\u0398\u03B8"},
    {"SpeedButton9", 1, 10, "iota", "\u0399\u03B9"},
    {"SpeedButton10", 2, 1, "kappa", "\u039A\u03BA"},
    {"SpeedButton12", 2, 2, "lambda", "\u039B\u03BB"},
    {"SpeedButton13", 2, 3, "mu", "\u039C\u03BC"},
    {"SpeedButton14", 2, 4, "nu", "\u039D\u03BD"},
    {"SpeedButton27", 2, 5, "xisigma", "\u039E\u03BE"},
    {"SpeedButton16", 2, 6, "omicron", "\u039F\u03BF"},
    {"SpeedButton18", 2, 7, "pi", "\u03A0\u03C0"},
    {"SpeedButton19", 2, 8, "psi", "\u03A8\u03C8"},
    {"SpeedButton11", 2, 9, "koppa", "\u03D8\u03D9"},
    {"SpeedButton20", 2, 10, "rho", "\u03A1\u03C1"},
    {"SpeedButton21", 3, 1, "sampi", "\u03E0\u03E1"},
    {"SpeedButton28", 3, 2, "tau", "\u03A4\u03C4"},
    {"SpeedButton29", 3, 3, "upsilon", "\u03A5\u03C5"},
    {"SpeedButton23", 3, 4, "stigma", "\u03DA\u03DB"},
    {"SpeedButton24", 3, 5, "sigma", "\u03A3\u03C3"},
    {"SpeedButton17", 3, 6, "phi", "\u03A6\u03C6"},
    {"SpeedButton15", 3, 7, "omega", "\u03A9\u03C9"},
    {"SpeedButton3", 3, 8, "chi", "\u03A7\u03C7"},
}};

// No installed font has the Enochian letters; the key face shows the Latin
// letter the key types.
constexpr std::array<FixedKeyDescription, 21> kEnochianKeys{{
    {"SpeedButton1", 1, 1, "un (A)", "A"},
    {"SpeedButton2", 1, 2, "pe (B)", "B"},
    {"SpeedButton3", 1, 3, "veh (C)", "C"},
    {"SpeedButton4", 1, 4, "gal (D)", "D"},
    {"SpeedButton5", 1, 5, "graph (E)", "E"},
    {"SpeedButton7", 1, 6, "orth (F)", "F"},
    {"SpeedButton8", 1, 7, "ged (G)", "G"},
    {"SpeedButton9", 2, 1, "na-hath(H)", "H"},
    {"SpeedButton10", 2, 2, "gon (I)", "I"},
    {"SpeedButton15", 2, 3, "ur (L)", "L"},
    {"SpeedButton11", 2, 4, "tal (M)", "M"},
    {"SpeedButton13", 2, 5, "drun (N)", "N"},
    {"SpeedButton14", 2, 6, "med (O)", "O"},
    {"SpeedButton12", 2, 7, "mals (P)", "P"},
    {"SpeedButton6", 3, 1, "ger (Q)", "Q"},
    {"SpeedButton16", 3, 2, "don (R)", "R"},
    {"SpeedButton17", 3, 3, "fam (S)", "S"},
    {"SpeedButton18", 3, 4, "gisa (T)", "T"},
    {"SpeedButton21", 3, 5, "vau (U)", "U"},
    {"SpeedButton20", 3, 6, "pal (X)", "X"},
    {"SpeedButton19", 3, 7, "ceph (Z)", "Z"},
}};

constexpr FixedKeypadLayout kHebrew{
    "TfrmPadHeb", "Hebrew Key Pad", 503, 203, 70, 48, 11, 25, 30, "DejaVu Sans",
    InsertionRule::TextInParentheses, kFixedKeypadHelpTopic, kHebrewKeys};
constexpr FixedKeypadLayout kGreek{
    "TfrmPadGreek", "Greek Key Pad", 568, 156, 55, 48, 11, 45, 30, "DejaVu Sans",
    InsertionRule::CaptionAndSpace, kFixedKeypadHelpTopic, kGreekKeys};
constexpr FixedKeypadLayout kEnochian{
    "TfrmPadEnoch", "Enochian Key Pad", 469, 191, 65, 60, 13, 40, 40, "DejaVu Serif",
    InsertionRule::LetterAfterParenthesis, kFixedKeypadHelpTopic, kEnochianKeys};

}  // namespace

const FixedKeypadLayout& hebrewKeypadLayout() { return kHebrew; }
const FixedKeypadLayout& greekKeypadLayout() { return kGreek; }
const FixedKeypadLayout& enochianKeypadLayout() { return kEnochian; }

KeyPlace keyPlace(const FixedKeypadLayout& layout, const FixedKeyDescription& key) {
    return {kMargin + (layout.keyWidth + kGap) * (key.column - 1),
            kMargin + (layout.keyHeight + kGap) * (key.row - 1)};
}

}  // namespace numerel
