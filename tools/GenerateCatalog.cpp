// ortello-gencatalog: writes an invented catalog file (M_dav.dat) and, on
// request, a few small pictures for it. Everything it writes is made up: the
// maker, the part numbers, the prices and the customer references.
//
// The output depends only on the arguments. The program uses its own random
// generator and integer price arithmetic, so the same arguments give the same
// bytes with any compiler and standard library.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Random numbers

class SplitMix64 {
public:
    // The seed becomes the starting state as given, so equal seeds give equal sequences;
    // WriteCatalog seeds one generator from --seed and shares it across all part lines.
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        // The state only ever advances by this fixed odd constant, wrapping modulo 2^64, so it
        // passes through every 64-bit value before it repeats; the two xor-shift-multiply rounds
        // and the final xor-shift scramble a copy that is returned and never fed back into the
        // state.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); the tiny modulo bias is irrelevant for invented data.
    std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n); }

    // Chance(12) is true for the draws 0 to 11 of the 100 equally likely values of Below(100);
    // every call uses exactly one Next() whatever the outcome, which keeps later draws in step.
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }

private:
    // The only state; the writers pass the generator by reference so that every part line draws
    // from one stream in file order.
    std::uint64_t state_;
};

// ---------------------------------------------------------------------------
// Catalog model

// Windows-1252 bytes for the two non-ASCII signs the descriptions use.
constexpr const char* kDeg = "\xB0";
constexpr const char* kPlusMinus = "\xB1";

// Deg(90) gives "90" followed by the one Windows-1252 degree byte, so descriptions carry
// single-byte signs, not UTF-8.
std::string Deg(int value) { return std::to_string(value) + kDeg; }

// One orderable form of a family: the part number is the family stem plus suffix, the description
// is the family text plus desc, and pricePermille scales the family base price, where 1000 keeps
// it unchanged.
struct Variant {
    std::string suffix;   // starts with '-' or is empty
    std::string desc;     // appended to the family description
    int pricePermille;    // price factor in 1/1000
};

// Every variant of `a` combined with every variant of `b`: suffixes and
// descriptions joined, price factors multiplied.
std::vector<Variant> Cross(const std::vector<Variant>& a, const std::vector<Variant>& b)
{
    std::vector<Variant> out;
    // a is the outer loop and b the inner, so a = {"", "-R", "-G"} with b = {"", "K"} yields "",
    // "K", "-R", "-RK", "-G", "-GK"; the spec writers rely on this order when they decode variant
    // indexes. Factors are multiplied and truncated: 1180 x 1090 / 1000 = 1286.
    for (const Variant& x : a)
        for (const Variant& y : b)
            out.push_back({x.suffix + y.suffix, x.desc + y.desc, x.pricePermille * y.pricePermille / 1000});
    return out;
}

// Declared ahead because Family::Spec holds pointers to both types, and both are defined after
// Family.
struct Band;
struct CableSize;

// A group of parts under one catalog node that share a stem, a description, a base price and
// support references; WriteCatalog expands it into count part lines through PartNumberOf, and the
// Spec* writers read spec to build their records.
struct Family {
    std::vector<std::string> path;   // node names from level 1 down
    std::string stem;                // unique, no '-'
    std::string desc;
    // These strings are copied unchanged into their catalog columns on every part line of the
    // family.
    std::string prodCat;
    std::string discGrp;
    std::string discCat;
    std::string specmaster;
    // Plain MHz digits: Ghz and strtoll parse band frequencies of this form into GHz text later.
    std::string begFreq;
    std::string endFreq;
    // installInst, appBriefs, instrBulletins and refInfo may each hold comma-separated publication
    // names; Publications splits them, and an empty string names none.
    std::string installInst;
    std::string appBriefs;
    std::string instrBulletins;
    std::string refInfo;
    // Names the picture; WriteImages writes files for some of these names, some with an extension
    // and some without.
    std::string graphic;
    std::int64_t baseCents = 0;      // US list price of the plain variant
    // Written as the AddtlCost column on every part of the family unchanged, with no spread and no
    // currency conversion.
    std::int64_t addtlCents = 0;
    bool perMetre = false;           // cable: price columns per foot, measure columns per metre
    // Must not be empty: PartNumberOf and WritePart take k modulo its size and divide by it, and
    // ShareOut weights the family by its size.
    std::vector<Variant> variants;
    // What the specification master records are made from, by kind.
    struct Spec {
        int feet = 0;                        // dishes
        int bw10 = 0;                        // dishes: half-power beamwidth in tenths of a degree
        bool high = false;                   // dishes: high performance
        bool dual = false;                   // dishes: dual polarized
        int beam = 0;                        // panels: horizontal beamwidth; omnis: 0
        const Band* band = nullptr;         // dishes, waveguide
        const CableSize* cable = nullptr;   // cable, connectors
        bool air = false;                    // cable, connectors
        const char* iface = nullptr;         // connectors: interface name, or null for EIA flanges
        bool female = false, rightAngle = false, swivel = false;
    } spec;
    // Set by ShareOut. When it exceeds variants.size(), the further parts cycle through the
    // variants again with a numbered option ("-1", "-2", ...).
    std::size_t count = 0;           // parts to write
};

// Besides naming a size, cents feeds hanger, connector and jumper prices and the connector
// dimensions in SpecConnectors.
struct CableSize {
    const char* name;   // node name
    const char* code;   // part number code
    const char* text;   // description text
    int cents;          // per-foot US price of foam cable
};

// The order matters: kFoamData follows it entry for entry, the jumpers take its first four sizes,
// and AddConnectors offers 4.3-10 only at indexes 0 to 3.
const CableSize kFoamSizes[] = {
    {"1/4 in", "14", "1/4 in", 95},       {"3/8 in", "38", "3/8 in", 140},
    {"1/2 in", "12", "1/2 in", 210},      {"7/8 in", "78", "7/8 in", 480},
    {"1-1/4 in", "114", "1-1/4 in", 820}, {"1-5/8 in", "158", "1-5/8 in", 1150},
};
// kAirData follows this order entry for entry; SpecCable finds a size's data row from its position
// in this array.
const CableSize kAirSizes[] = {
    {"7/8 in", "78", "7/8 in", 620},      {"1-5/8 in", "158", "1-5/8 in", 1480},
    {"2-1/4 in", "214", "2-1/4 in", 2350}, {"3 in", "300", "3 in", 3900},
    {"4 in", "400", "4 in", 5600},
};

// ghzTimes10 is the band centre in tenths of a GHz; it feeds the beamwidth, the prices, the dB
// table and the flange choice.
struct Band {
    const char* name;
    const char* code;
    const char* beg;
    const char* end;
    int maxFeet;   // largest dish offered
    int ghzTimes10;
};

// maxFeet limits the dish sizes per band, so the 18 and 23 GHz bands get only 2 and 4 ft dishes.
// Each ghzTimes10 except 224 has its own case in FreqDb10; any value not listed there gets the 23
// GHz figure.
const Band kDishBands[] = {
    {"6 GHz", "59", "5925", "6425", 12, 62},   {"7 GHz", "71", "7125", "7750", 10, 74},
    {"8 GHz", "77", "7725", "8500", 10, 81},   {"11 GHz", "107", "10700", "11700", 8, 112},
    {"18 GHz", "177", "17700", "19700", 4, 187}, {"23 GHz", "212", "21200", "23600", 4, 224},
};
// maxFeet is 0 because waveguide has no dish sizes. Every code starts with 'W', which
// SpecWaveguide drops when it builds an "EWP" old number.
const Band kWaveguideBands[] = {
    {"3 GHz", "W30", "2900", "3500", 0, 32},   {"4 GHz", "W37", "3700", "4200", 0, 39},
    {"6 GHz", "W59", "5850", "7125", 0, 65},   {"7 GHz", "W71", "7125", "8500", 0, 78},
    {"10 GHz", "W100", "10000", "11700", 0, 108}, {"13 GHz", "W127", "12700", "13250", 0, 130},
};

// Families stay in the order the Add* functions push them. That order sets the order of the file,
// the sequence of random draws and how ShareOut breaks ties.
struct Catalog {
    std::vector<Family> families;
};

// The loops nest in the same order as the path levels, so neighbouring families share their
// leading nodes and WriteCatalog writes each shared node line once per run of families; dishes
// come first, then panels, then omnis.
void AddAntennas(Catalog& cat)
{
    const int sizes[] = {2, 4, 6, 8, 10, 12};
    const char* perfs[][3] = {{"Standard Performance", "S", "standard"},
                              {"High Performance", "H", "high performance"}};
    const char* pols[][3] = {{"Single Polarized", "", "single pol."},
                             {"Dual Polarized", "D", "dual pol."}};
    for (const Band& band : kDishBands) {
        for (int p = 0; p < 2; ++p) {
            for (int feet : sizes) {
                // Sizes above the band's maxFeet are skipped; at 18 GHz only the 2 and 4 ft dishes
                // remain.
                if (feet > band.maxFeet) continue;
                for (int q = 0; q < 2; ++q) {
                    Family f;
                    f.path = {"Antennas", "Microwave Dishes", band.name, perfs[p][0],
                              std::to_string(feet) + " ft", pols[q][0]};
                    f.stem = std::string("MD") + std::to_string(feet) + perfs[p][1] + pols[q][1] + band.code;
                    // Beamwidth falls with size and frequency; whole tenths are enough here.
                    int bw10 = std::max(3, 6890 / (feet * band.ghzTimes10));
                    f.desc = std::to_string(feet) + " ft dish " + band.beg + "-" + band.end + " MHz, "
                             + perfs[p][2] + ", " + pols[q][2] + ", HPBW " + std::to_string(bw10 / 10) + "."
                             + std::to_string(bw10 % 10) + kDeg;
                    f.prodCat = "Antennas";
                    f.discGrp = p == 0 ? "A1" : "A2";
                    f.discCat = "ANT";
                    f.specmaster = "MWAnts";
                    f.spec.feet = feet;
                    f.spec.bw10 = bw10;
                    f.spec.high = p == 1;
                    f.spec.dual = q == 1;
                    f.spec.band = &band;
                    f.begFreq = band.beg;
                    f.endFreq = band.end;
                    f.installInst = "II-MD" + std::to_string(feet);
                    f.appBriefs = p == 1 ? "AB-HPDISH" : "";
                    f.instrBulletins = "IB-1204,IB-1210";
                    f.refInfo = std::string("RI-BAND") + band.code;
                    f.graphic = p == 0 ? "dish_std" : "dish_hp";
                    // For example, a standard single-polarized 4 ft dish at 6 GHz costs 38000 + 16
                    // x 2600 + 62 x 120 = 87040 cents, or US$ 870.40, before the variant factor
                    // and the spread.
                    f.baseCents = 38000 + feet * feet * 2600 + p * 90000 + q * 42000 + band.ghzTimes10 * 120;
                    f.addtlCents = feet >= 8 ? 2500 * feet : 0;   // crating of large reflectors
                    // This yields six variants per dish: "", "K", "-R", "-RK", "-G", "-GK".
                    // SpecDishes reads (k % 6) / 2 as the radome choice.
                    f.variants = Cross({{"", "", 1000},
                                        {"-R", ", with radome", 1180},
                                        {"-G", ", grey radome, " + Deg(0) + " to " + Deg(90) + " elevation", 1210}},
                                       {{"", "", 1000}, {"K", ", with pipe mount kit", 1090}});
                    cat.families.push_back(std::move(f));
                }
            }
        }
    }

    struct PanelBand { const char* node; const char* group; const char* code; const char* beg; const char* end; };
    const PanelBand panels[] = {
        {"698-960 MHz", "Single Band", "L", "698", "960"},
        {"1710-2690 MHz", "Single Band", "H", "1710", "2690"},
        {"3300-3800 MHz", "Single Band", "C", "3300", "3800"},
        {"698-960 / 1710-2690 MHz", "Dual Band", "LH", "698", "2690"},
        {"1710-2690 / 3300-3800 MHz", "Dual Band", "HC", "1710", "3800"},
        {"698-3800 MHz", "Multi Band", "LHC", "698", "3800"},
    };
    // Six bands by four beamwidths gives 24 panel families, each with 12 variants (six tilt
    // options by two port types), with the port letter last so that "-00D" and "-00Q" sit side by
    // side.
    for (const PanelBand& b : panels) {
        const int beams[] = {33, 45, 65, 90};
        for (int beam : beams) {
            Family f;
            f.path = {"Antennas", "Panel Antennas", b.group, b.node, Deg(beam) + " Beamwidth"};
            // The stem is code plus beamwidth, for example "PAH65", which kObsolete and kCodes
            // refer to.
            f.stem = std::string("PA") + b.code + std::to_string(beam);
            f.desc = std::string("Panel antenna ") + b.beg + "-" + b.end + " MHz, " + Deg(beam)
                     + " horizontal beamwidth, " + kPlusMinus + "45" + kDeg + " polarization";
            f.prodCat = "Antennas";
            f.discGrp = "A3";
            f.discCat = "ANT";
            f.specmaster = "BSA";
            f.spec.beam = beam;
            f.begFreq = b.beg;
            f.endFreq = b.end;
            f.installInst = "II-PANEL";
            f.instrBulletins = "IB-1302";
            f.refInfo = "RI-PANEL";
            f.graphic = "panel";
            // The count of band letters in the code (1 to 3) raises multi-band prices, and each
            // degree below 90 adds 900 cents: LHC at 33° costs 52000 + 183000 + 51300 = 286300
            // cents.
            f.baseCents = 52000 + static_cast<std::int64_t>(std::strlen(b.code)) * 61000 + (90 - beam) * 900;
            f.variants = Cross({{"-00", ", fixed 0" + std::string(kDeg) + " tilt", 1000},
                                {"-06", ", fixed 6" + std::string(kDeg) + " electrical tilt", 1000},
                                {"-RT", ", remote electrical tilt 0" + std::string(kDeg) + "-10" + kDeg, 1450},
                                {"-MT", ", manual electrical tilt 2" + std::string(kDeg) + "-12" + kDeg, 1230},
                                {"-14", ", 1.4 m, fixed 3" + std::string(kDeg) + " tilt", 1120},
                                {"-20", ", 2.0 m, fixed 3" + std::string(kDeg) + " tilt", 1310}},
                               {{"D", ", 7-16 DIN ports", 1000}, {"Q", ", 4.3-10 ports", 1040}});
            cat.families.push_back(std::move(f));
        }
    }

    struct Omni { const char* group; const char* node; const char* code; const char* beg; const char* end; int cents; };
    const Omni omnis[] = {
        {"Fibreglass Collinear", "136-174 MHz", "VH", "136", "174", 31000},
        {"Fibreglass Collinear", "380-470 MHz", "UH", "380", "470", 27000},
        {"Fibreglass Collinear", "806-960 MHz", "LB", "806", "960", 24000},
        {"Low Profile", "698-2700 MHz", "LP", "698", "2700", 19000},
        {"Low Profile", "2400-5900 MHz", "WF", "2400", "5900", 14500},
    };
    for (const Omni& o : omnis) {
        Family f;
        f.path = {"Antennas", "Omni Antennas", o.group, o.node};
        f.stem = std::string("OA") + o.code;
        f.desc = std::string("Omni antenna ") + o.beg + "-" + o.end + " MHz, " + o.group;
        f.prodCat = "Antennas";
        f.discGrp = "A3";
        f.discCat = "ANT";
        f.specmaster = "BSA";
        f.begFreq = o.beg;
        f.endFreq = o.end;
        f.installInst = "II-OMNI";
        f.refInfo = "RI-OMNI";
        // Only the "Low Profile" group starts with 'L', so it gets a picture name with an
        // extension, while the collinears use "omni" without one.
        f.graphic = o.group[0] == 'L' ? "omni_lp.jpeg" : "omni";
        f.baseCents = o.cents;
        // SpecBaseStation derives omni gain from these suffixes: "-3" and "-9" give 3 and 9 dBi,
        // and every other suffix gives 6. Only "-6D" gets downtilt and a 4.3-10 connector there.
        f.variants = {{"-3", ", 3 dBi, N female", 1000},     {"-6", ", 6 dBi, N female", 1240},
                      {"-9", ", 9 dBi, N female", 1560},     {"-6D", ", 6 dBi, 4.3-10 female, " + Deg(5) + " downtilt", 1380},
                      {"-6M", ", 6 dBi, with mast clamp " + std::string(kPlusMinus) + "15" + kDeg, 1310}};
        cat.families.push_back(std::move(f));
    }
}

const std::vector<Variant>& JacketVariants()
{
    // SpecCable's jackets table lists the same four jackets in this order and is indexed by
    // variant position, so the two lists must change together, and "-PL" must stay last for the
    // air families to drop it.
    static const std::vector<Variant> v = {{"-P", ", black polyethylene jacket", 1000},
                                           {"-FR", ", fire retardant jacket", 1120},
                                           {"-LS", ", low smoke zero halogen jacket", 1180},
                                           {"-PL", ", plenum rated, -40" + std::string(kDeg) + "C to +85" + kDeg + "C", 1550}};
    return v;
}

// Builds one per-foot family per size, foam first and then air, each flagged perMetre, and then
// the jumper assemblies on the four smallest foam sizes. spec.cable points into the static size
// arrays, so SpecCable can recover each size's index.
void AddCable(Catalog& cat)
{
    for (int air = 0; air < 2; ++air) {
        const CableSize* sizes = air ? kAirSizes : kFoamSizes;
        // n must match the array chosen on the line above; both follow the same air flag.
        std::size_t n = air ? std::size(kAirSizes) : std::size(kFoamSizes);
        for (std::size_t i = 0; i < n; ++i) {
            const CableSize& s = sizes[i];
            Family f;
            f.path = {"Coaxial Cable", air ? "Air Dielectric" : "Foam Dielectric", s.name};
            f.stem = std::string(air ? "HCA" : "HCF") + s.code;
            f.desc = std::string(s.text) + (air ? " air dielectric" : " foam dielectric")
                     + " coaxial cable, 50 ohm, per foot";
            f.prodCat = "Cable";
            f.discGrp = air ? "B2" : "B1";
            f.discCat = "CAB";
            f.specmaster = "FlexCoax";
            f.spec.cable = &s;
            f.spec.air = air != 0;
            f.installInst = air ? "II-AIRCAB" : "II-FOAMCAB";
            f.appBriefs = "AB-PRESSURE";
            f.instrBulletins = air ? "IB-0870" : "";
            f.refInfo = "RI-CABLE";
            f.graphic = air ? "cable_air" : "cable_foam";
            f.baseCents = s.cents;
            f.perMetre = true;
            f.variants = JacketVariants();
            if (air) f.variants.resize(3);   // no plenum grade for air lines
            cat.families.push_back(std::move(f));
        }
    }

    // Jumper assemblies: a natural home for many part numbers.
    const CableSize jumpers[] = {kFoamSizes[0], kFoamSizes[1], kFoamSizes[2], kFoamSizes[3]};
    const char* pairs[][3] = {{"N Male - N Male", "NMNM", "N male to N male"},
                              {"N Male - 7-16 DIN Male", "NMDM", "N male to 7-16 DIN male"},
                              {"7-16 DIN Male - 7-16 DIN Male", "DMDM", "7-16 DIN male to 7-16 DIN male"},
                              {"4.3-10 Male - 4.3-10 Male", "QMQM", "4.3-10 male to 4.3-10 male"},
                              {"4.3-10 Male - 7-16 DIN Female", "QMDF", "4.3-10 male to 7-16 DIN female"}};
    // Lengths are in decimetres, and each one becomes a variant, so every jumper family has 16
    // variants.
    const int decimetres[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100, 120, 150, 200, 250, 300};
    for (const CableSize& s : jumpers) {
        for (const auto& pr : pairs) {
            Family f;
            f.path = {"Coaxial Cable", "Jumper Assemblies", s.name, pr[0]};
            f.stem = std::string("JA") + s.code + pr[1];
            f.desc = std::string("Jumper assembly ") + s.text + " foam cable, " + pr[2];
            f.prodCat = "Cable";
            f.discGrp = "B3";
            f.discCat = "CAB";
            // Jumpers share the FlexCoax spec master but leave spec.cable null, so SpecCable skips
            // them.
            f.specmaster = "FlexCoax";
            f.installInst = "II-JUMPER";
            f.refInfo = "RI-CABLE";
            f.graphic = "jumper";
            f.baseCents = 3400 + s.cents * 3;
            for (int dm : decimetres) {
                char len[16];
                // "-%03d" pads to three digits (5 gives "-005" and 250 gives "-250"), so all
                // length suffixes have the same width.
                std::snprintf(len, sizeof len, "-%03d", dm);
                // Whole metres, then a tenth only when there is one: 5 gives "0.5", 10 gives "1"
                // and 15 gives "1.5".
                std::string metres = std::to_string(dm / 10) + (dm % 10 ? "." + std::to_string(dm % 10) : "");
                // The factor grows with length and cable price: a 1/2 in jumper (210 cents per
                // foot) at 100 dm gets 1000 + 100 x 11 x 210 / 100 = 3310, so it costs 3.31 times
                // the base.
                f.variants.push_back({len, ", " + metres + " m", 1000 + dm * 11 * s.cents / 100});
            }
            cat.families.push_back(std::move(f));
        }
    }
}

// For each band, adds one per-foot waveguide family and then its three flange connector families.
// Only the waveguide family sets spec.band, which is how SpecWaveguide tells the two apart under
// the shared FlexEW master.
void AddWaveguide(Catalog& cat)
{
    for (const Band& b : kWaveguideBands) {
        Family wg;
        wg.path = {"Elliptical Waveguide", b.name, "Waveguide"};
        wg.stem = std::string("EW") + b.code;
        wg.desc = std::string("Elliptical waveguide ") + b.beg + "-" + b.end + " MHz, per foot";
        wg.prodCat = "Waveguide";
        wg.discGrp = "W1";
        wg.discCat = "WG";
        wg.specmaster = "FlexEW";
        wg.spec.band = &b;
        wg.begFreq = b.beg;
        wg.endFreq = b.end;
        wg.installInst = "II-WG";
        wg.appBriefs = "AB-PRESSURE";
        wg.instrBulletins = "IB-0911";
        wg.refInfo = "RI-WG";
        wg.graphic = "waveguide";
        // Higher bands cost less per foot: 3 GHz (32) gives 2400 - 320 = 2080 cents.
        wg.baseCents = 2400 - b.ghzTimes10 * 10;
        wg.perMetre = true;
        wg.variants = {{"-S", ", standard jacket", 1000}, {"-F", ", fire retardant jacket", 1140}};
        cat.families.push_back(std::move(wg));

        // Connector paths branch off the waveguide path after the band node into a fourth level,
        // so they never form a prefix of the path before them.
        const char* flanges[][3] = {{"CPR Flange", "C", "CPR"}, {"PDR Flange", "P", "PDR"}, {"UDR Flange", "U", "UDR"}};
        for (const auto& fl : flanges) {
            Family f;
            f.path = {"Elliptical Waveguide", b.name, "Waveguide Connectors", fl[0]};
            f.stem = std::string("EC") + b.code + fl[1];
            f.desc = std::string("Waveguide connector ") + b.beg + "-" + b.end + " MHz, " + fl[2] + " flange";
            f.prodCat = "Connectors";
            f.discGrp = "W2";
            f.discCat = "WG";
            f.specmaster = "FlexEW";
            f.begFreq = b.beg;
            f.endFreq = b.end;
            f.installInst = "II-WGCON";
            f.refInfo = "RI-WG";
            f.graphic = "wg_connector";
            f.baseCents = 21000 + b.ghzTimes10 * 90;
            f.variants = {{"-F", ", fixed, pressurisable", 1000},
                          {"-T", ", tunable, pressurisable, VSWR " + std::string("1.05"), 1320},
                          {"-N", ", fixed, non-pressurisable", 910}};
            cat.families.push_back(std::move(f));
        }
    }
}

// For each dielectric and size, adds connector families by interface, gender and angle, then EIA
// flange families for the larger sizes. The base lambda sets the shared fields, and fields set
// after it override them, as discGrp does for flanges.
void AddConnectors(Catalog& cat)
{
    struct Iface { const char* name; const char* code; int cents; };
    const Iface ifaces[] = {{"N", "N", 1800}, {"7-16 DIN", "D", 2900}, {"4.3-10", "Q", 3100}};
    for (int air = 0; air < 2; ++air) {
        const CableSize* sizes = air ? kAirSizes : kFoamSizes;
        std::size_t n = air ? std::size(kAirSizes) : std::size(kFoamSizes);
        for (std::size_t i = 0; i < n; ++i) {
            const CableSize& s = sizes[i];
            std::string group = air ? "Air Cable Connectors" : "Foam Cable Connectors";
            std::string cable = std::string(air ? "HCA" : "HCF") + s.code;
            // Captures s and air by reference; it is called only within the current iteration,
            // while both still hold this size.
            auto base = [&](Family& f) {
                f.prodCat = "Connectors";
                f.discGrp = "C1";
                f.discCat = "CON";
                f.specmaster = "CoaxConn";
                f.spec.cable = &s;
                f.spec.air = air != 0;
                f.installInst = std::string("II-CON") + s.code;
                f.instrBulletins = air ? "IB-0870,IB-0871" : "IB-0655";
                f.refInfo = "RI-CON";
                f.graphic = "connector";
            };
            for (const Iface& fc : ifaces) {
                // 4.3-10 is offered for the smaller foam sizes only.
                if (fc.code[0] == 'Q' && (air || i > 3)) continue;
                for (int g = 0; g < 2; ++g) {
                    for (int r = 0; r < 2; ++r) {
                        Family f;
                        f.path = {"Connectors", group, s.name, fc.name, g ? "Female" : "Male",
                                  r ? "Right Angle" : "Straight"};
                        // For example, foam 1/2 in, N, male and straight give "KF12NMS"; with
                        // variant "-S" this becomes the "KF12NMS-S" that kObsolete and kCodes look
                        // up.
                        f.stem = std::string(air ? "KA" : "KF") + s.code + fc.code + (g ? "F" : "M") + (r ? "R" : "S");
                        f.desc = std::string(fc.name) + (g ? " female" : " male") + (r ? " right angle (90" + std::string(kDeg) + ")" : " straight")
                                 + " connector for " + s.text + " " + cable + " cable";
                        base(f);
                        f.spec.iface = fc.name;
                        f.spec.female = g == 1;
                        f.spec.rightAngle = r == 1;
                        // For example, N on 1/2 in foam costs 1800 + 9 x 210 = 3690 cents, plus
                        // 1400 for a right angle and 150 for female.
                        f.baseCents = fc.cents + s.cents * 9 + r * 1400 + g * 150;
                        // This yields eight variants, with plating outer and boot inner, so
                        // SpecConnectors takes (k % 8) / 2 as the plating index.
                        f.variants = Cross({{"-S", ", silver plated", 1000},
                                            {"-T", ", tri-metal plated", 1060},
                                            {"-G", ", gold plated centre contact", 1210},
                                            {"-A", ", low PIM grade", 1330}},
                                           {{"", "", 1000}, {"W", ", with weatherproof boot", 1150}});
                        cat.families.push_back(std::move(f));
                    }
                }
            }
            // Code "78" or any three-character code gets EIA flanges: 7/8, 1-1/4 and 1-5/8 in
            // foam, and every air size.
            if (std::strcmp(s.code, "78") == 0 || std::strlen(s.code) == 3) {
                for (int sw = 0; sw < 2; ++sw) {
                    Family f;
                    f.path = {"Connectors", group, s.name, "EIA Flange", sw ? "Swivel" : "Fixed"};
                    f.stem = std::string(air ? "KA" : "KF") + s.code + (sw ? "EW" : "EF");
                    f.desc = std::string("EIA flange connector, ") + (sw ? "swivel" : "fixed") + ", for " + s.text + " "
                             + cable + " cable";
                    base(f);
                    f.spec.swivel = sw == 1;
                    // Must come after base(f), which set "C1".
                    f.discGrp = "C2";
                    f.baseCents = 6200 + s.cents * 14 + sw * 2100;
                    f.variants = {{"-P", ", pressurisable", 1000}, {"-G", ", with gas port", 1120}};
                    cat.families.push_back(std::move(f));
                }
            }
        }
    }
}

// Adds hangers and grounding kits per cable size, grounding kits per waveguide band, one wall
// feed-through family and two tool families. base sets the fields they share, and the caller
// overrides any of them afterwards.
void AddAccessories(Catalog& cat)
{
    auto base = [](Family& f, const char* spec, const char* grp) {
        f.prodCat = "Accessories";
        f.discGrp = grp;
        f.discCat = "ACC";
        f.specmaster = spec;
        f.refInfo = "RI-ACC";
    };
    // Hangers, per cable size (sizes shared by both dielectrics are listed once).
    std::vector<const CableSize*> sizes;
    for (const CableSize& s : kFoamSizes) sizes.push_back(&s);
    // An air size is added only when no foam size has the same code, so 7/8 and 1-5/8 keep their
    // foam entry and foam price, and the list ends with 2-1/4, 3 and 4 in.
    for (const CableSize& s : kAirSizes)
        if (std::none_of(sizes.begin(), sizes.end(), [&](const CableSize* t) { return std::strcmp(t->code, s.code) == 0; }))
            sizes.push_back(&s);
    for (const CableSize* s : sizes) {
        Family f;
        f.path = {"Accessories", "Hangers", s->name};
        f.stem = std::string("HG") + s->code;
        f.desc = std::string("Cable hanger for ") + s->text + " cable";
        base(f, "HANGER", "D1");
        f.installInst = "II-HANGER";
        f.graphic = "hanger";
        // The price uses the kept entry's per-foot price: 1/2 in gives 1900 + 3 x 210 = 2530
        // cents.
        f.baseCents = 1900 + s->cents * 3;
        f.variants = {{"-10", ", snap-in, pack of 10", 1000},
                      {"-S10", ", stackable, pack of 10", 1350},
                      {"-R10", ", with threaded rod adapter, pack of 10", 1600},
                      {"-B", ", double hanger for two cables", 780}};
        cat.families.push_back(std::move(f));
    }
    for (const CableSize* s : sizes) {
        Family f;
        // Every coaxial grounding kit family has this same path, so WriteCatalog writes the node
        // once and lists all their parts under it; the waveguide kits below share a node the same
        // way.
        f.path = {"Accessories", "Grounding Kits", "Coaxial Cable"};
        f.stem = std::string("GK") + s->code;
        f.desc = std::string("Grounding kit for ") + s->text + " cable";
        base(f, "GROUNDING", "D1");
        f.installInst = "II-GROUND";
        f.graphic = "ground_kit";
        f.baseCents = 2600 + s->cents * 2;
        f.variants = {{"-1", ", 1 m lead", 1000}, {"-2", ", 2 m lead, lug kit", 1140}};
        cat.families.push_back(std::move(f));
    }
    for (const Band& b : kWaveguideBands) {
        Family f;
        f.path = {"Accessories", "Grounding Kits", "Elliptical Waveguide"};
        // Waveguide codes start with 'W', so "GKW30" cannot match a coaxial "GK" stem.
        // SpecWaveguide names the kit as this stem plus "-1".
        f.stem = std::string("GK") + b.code;
        f.desc = std::string("Grounding kit for elliptical waveguide ") + b.beg + "-" + b.end + " MHz";
        base(f, "GROUNDING", "D1");
        f.installInst = "II-GROUND";
        f.graphic = "ground_kit";
        f.baseCents = 4300;
        f.variants = {{"-1", ", 1 m lead", 1000}};
        cat.families.push_back(std::move(f));
    }
    {
        Family f;
        f.path = {"Accessories", "Wall Feed-throughs"};
        f.stem = "WF";
        f.desc = "Wall feed-through panel";
        base(f, "FEEDTHRU", "D2");
        f.installInst = "II-WALL";
        f.appBriefs = "AB-SHELTER";
        f.graphic = "wall_panel";
        f.baseCents = 14500;
        f.variants = {{"-4", ", 4 ports", 1000},   {"-8", ", 8 ports", 1650},   {"-12", ", 12 ports", 2200},
                      {"-B12", ", boot for 1/2 in cable", 95}, {"-B78", ", boot for 7/8 in cable", 110},
                      {"-B158", ", boot for 1-5/8 in cable", 140}};
        cat.families.push_back(std::move(f));
    }
    const char* toolGroups[][3] = {{"Cable Preparation Tools", "TP", "Cable preparation tool"},
                                   {"Installation Tools", "TI", "Installation tool"}};
    for (const auto& tg : toolGroups) {
        Family f;
        f.path = {"Accessories", "Tools", tg[0]};
        f.stem = tg[1];
        f.desc = tg[2];
        base(f, "TOOL", "D3");
        // Overrides the "Accessories" category that base set, for tools only.
        f.prodCat = "Tools";
        f.installInst = "II-TOOLS";
        f.graphic = "tool";
        f.baseCents = 6800;
        // The second letter of the stem tells the groups apart: 'P' in "TP" means the preparation
        // tools.
        if (tg[1][1] == 'P')
            f.variants = {{"-12", ", for 1/2 in cable", 1000},   {"-78", ", for 7/8 in cable", 1250},
                          {"-158", ", for 1-5/8 in cable", 1700}, {"-K", ", kit in case", 3900}};
        else
            f.variants = {{"-HG", ", hoisting grip", 1400},   {"-TW", ", torque wrench, " + std::string(kPlusMinus) + "4 %", 2600},
                          {"-IC", ", inclinometer " + std::string(kPlusMinus) + "0.1" + kDeg, 3300},
                          {"-CU", ", cable cutter", 900}};
        cat.families.push_back(std::move(f));
    }
}

// Shares out `parts` in proportion to each family's natural variant count
// (largest remainders first, earlier families first on ties).
void ShareOut(Catalog& cat, std::size_t parts)
{
    // This total is the sum of all weights; it is nonzero because every family has variants.
    std::uint64_t total = 0;
    for (const Family& f : cat.families) total += f.variants.size();
    std::vector<std::pair<std::uint64_t, std::size_t>> rest;
    std::size_t given = 0;
    for (std::size_t i = 0; i < cat.families.size(); ++i) {
        // No overflow: parts <= 1e8 and each weight is a handful of variants.
        std::uint64_t share = static_cast<std::uint64_t>(parts) * cat.families[i].variants.size();
        // This is the floor of the exact share. For example, weights 6 and 2 (total 8) with 10
        // parts give 60 / 8 = 7 and 20 / 8 = 2, with remainders 4 and 4.
        cat.families[i].count = static_cast<std::size_t>(share / total);
        given += cat.families[i].count;
        rest.push_back({share % total, i});
    }
    // The remainders are sorted largest first, and stable_sort keeps family order among equal
    // remainders.
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The shortfall parts - given equals the sum of the remainders divided by total, and each
    // remainder is below total, so it is smaller than the number of families. In the example, the
    // one missing part goes to the first family, giving 8 and 2.
    for (std::size_t k = 0; given < parts; ++k, ++given) cat.families[rest[k % rest.size()].second].count++;
}

// ---------------------------------------------------------------------------
// Output

// Currency factors against the US price, in 1/10000 (CAD, DEM, EUR, JPY, GBP, BRL, CNY).
constexpr std::int64_t kRates[7] = {13500, 18500, 9500, 1450000, 8000, 52000, 71000};
// JPY's index in kRates and in the currency columns; its prices are written in whole yen.
constexpr int kYen = 3;

// Collects output in one string and hands it to fwrite in chunks of about 1 MiB. A failed write is
// remembered in ok_ and reported by Flush and Ok. There is no destructor, so the caller must call
// Flush at the end or the buffered tail is never written.
class Writer {
public:
    // Reserves a little above the threshold, so the line that crosses it usually fits without the
    // buffer growing.
    explicit Writer(std::FILE* file) : file_(file) { buf_.reserve(kFlush + 4096); }

    void Put(std::string_view s) { buf_.append(s); }
    void Put(char c) { buf_.push_back(c); }
    void Sep() { buf_.push_back('|'); }
    void EndLine()
    {
        buf_.append("\r\n");
        // The check runs only at line ends, so each fwrite carries whole lines.
        if (buf_.size() >= kFlush) Flush();
    }
    void Int(std::int64_t v)
    {
        // 24 bytes hold any int64, which needs at most 20 characters with its sign, so to_chars
        // always fits.
        char tmp[24];
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        buf_.append(tmp, r.ptr);
    }
    // Cents as a decimal number with two places; zero as "0".
    void Money(std::int64_t cents)
    {
        // For example, 123456 gives "1234.56", 5 gives "0.05" and 0 gives "0" rather than "0.00".
        if (cents == 0) { buf_.push_back('0'); return; }
        if (cents < 0) { buf_.push_back('-'); cents = -cents; }
        Int(cents / 100);
        buf_.push_back('.');
        // cents is non-negative at this point, so these are its tens and units digits.
        buf_.push_back(static_cast<char>('0' + cents / 10 % 10));
        buf_.push_back(static_cast<char>('0' + cents % 10));
    }
    void Price(std::int64_t cents, int currency)
    {
        // Convert returns yen rounded to whole hundreds of the cents unit, so dividing by 100
        // prints whole yen: 1790000 gives "17900".
        if (currency == kYen) Int(cents / 100);
        else Money(cents);
    }
    bool Flush()
    {
        // Once a write fails, ok_ stays false and later writes still run, so one check at the end
        // covers them all; the buffer is cleared either way.
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), file_) != buf_.size()) ok_ = false;
        buf_.clear();
        return ok_;
    }
    bool Ok() const { return ok_; }

private:
    static constexpr std::size_t kFlush = 1 << 20;
    std::FILE* file_;
    std::string buf_;
    bool ok_ = true;
};

// Columns of the catalog file. The last three are not catalog columns: readers
// must pass over them.
const char* const kColumns[][2] = {
    {"PartNo", "Part Number"},           {"XRef", "Customer Ref"},
    {"SecondXRef", "Customer Ref 2"},    {"Desc", "Description"},
    {"ProdCat", "Product Category"},     {"DiscGrps", "Discount Group"},
    {"DiscCats", "Discount Category"},   {"Avail_Code", "Availability"},
    {"Specmaster", "Spec Type"},         {"BegFreq", "Begin Freq (MHz)"},
    {"EndingFreq", "End Freq (MHz)"},    {"USPrice", "US$ List"},
    {"Cancel", "CAN$ List"},             {"DK", "DM List"},
    {"Eureka", "Euro List"},             {"Yes", "Yen List"},
    {"Graphic", "GBP List"},             {"Bro_ham", "R$ List"},
    {"Change", "RMB List"},              {"Cancel_ME", "CAN$ per m"},
    {"DK_ME", "DM per m"},               {"Eureka_ME", "Euro per m"},
    {"Yes_ME", "Yen per m"},             {"Graphic_ME", "GBP per m"},
    {"Bro_ham_ME", "R$ per m"},          {"Change_ME", "RMB per m"},
    {"AddtlCost", "Additional Cost"},    {"DefaultPartNo", "Default Part Number"},
    {"Install_Inst", "Installation Instructions"}, {"App_Briefs", "Application Briefs"},
    {"Instr_Bulletins", "Instruction Bulletins"},  {"Ref_Info", "Reference Information"},
    {"GraphicFile", "Picture"},          {"Can_price", "CAN$ Previous List"},
    {"Notes", "Notes"},
};

// Rounds half up in units of 1/10000. For example, US 12345 cents to CAD gives (12345 x 13500 +
// 5000) / 10000 = 16666; to JPY it gives 1790025, which rounds to 1790000 and prints as 17900 yen.
std::int64_t Convert(std::int64_t usCents, int currency)
{
    std::int64_t v = (usCents * kRates[currency] + 5000) / 10000;
    if (currency == kYen) v = (v + 50) / 100 * 100;   // whole yen
    return v;
}

// Feet per metre as 3.28084, in 1/100000.
std::int64_t PerMetre(std::int64_t perFootCents) { return (perFootCents * 328084 + 50000) / 100000; }

// Draws one value to pick the format and then one or two more for its digits, giving texts such as
// "TX-00042", "NW004211" or "A0042-07".
void WriteXRef(Writer& w, SplitMix64& rng)
{
    char tmp[24];
    switch (rng.Below(3)) {
    case 0: std::snprintf(tmp, sizeof tmp, "TX-%05u", rng.Below(100000)); break;
    case 1: std::snprintf(tmp, sizeof tmp, "NW%06u", rng.Below(1000000)); break;
    default: {
        // Drawn one after the other: argument evaluation order differs between compilers.
        std::uint32_t series = rng.Below(10000);
        std::uint32_t item = rng.Below(100);
        std::snprintf(tmp, sizeof tmp, "A%04u-%02u", series, item);
        break;
    }
    }
    w.Put(tmp);
}

// Six of the eleven entries are empty, so about six part lines in eleven carry no note, and each
// note appears on about one line in eleven.
const char* const kNotes[] = {"", "", "", "", "", "", "Made to order", "Replaces earlier series",
                              "Export licence may apply", "Price subject to change", "Lead time on request"};

// Part k of a family: a natural variant, then numbered options beyond them.
std::string PartNumberOf(const Family& f, std::size_t k)
{
    // For example, stem "MD4S59" with 6 variants gives "MD4S59K" at k = 1, and "MD4S59K-1" (the
    // same variant with option 1) at k = 7.
    std::string partNo = f.stem + f.variants[k % f.variants.size()].suffix;
    if (std::size_t option = k / f.variants.size(); option > 0) {
        partNo += "-";
        partNo += std::to_string(option);
    }
    return partNo;
}

// Writes one line with the 35 columns of kColumns, in their order. The random draws come in a
// fixed sequence (first reference chance, maybe a reference, second chance, maybe a reference,
// availability, spread, note), and moving or adding one changes every later line for a given seed.
void WritePart(Writer& w, SplitMix64& rng, const Family& f, std::size_t k)
{
    const Variant& v = f.variants[k % f.variants.size()];
    std::size_t option = k / f.variants.size();   // beyond the natural variants

    const std::string partNo = PartNumberOf(f, k);
    w.Put(partNo);
    w.Sep();
    // About 12% of lines get a first customer reference and 5% a second, each chance drawn
    // separately.
    if (rng.Chance(12)) WriteXRef(w, rng);
    w.Sep();
    if (rng.Chance(5)) WriteXRef(w, rng);
    w.Sep();
    w.Put(f.desc);
    w.Put(v.desc);
    if (option > 0) {
        w.Put(", opt. ");
        w.Int(static_cast<std::int64_t>(option));
    }
    w.Sep();
    w.Put(f.prodCat);
    w.Sep();
    w.Put(f.discGrp);
    w.Sep();
    w.Put(f.discCat);
    w.Sep();
    std::uint32_t a = rng.Below(100);
    // Of the 100 equally likely values, 62 give "S", 20 give "L", 4 give "X", and 14 leave the
    // column empty.
    w.Put(a < 62 ? "S" : a < 82 ? "L" : a < 86 ? "X" : "");
    w.Sep();
    w.Put(f.specmaster);
    w.Sep();
    w.Put(f.begFreq);
    w.Sep();
    w.Put(f.endFreq);
    w.Sep();

    // Price: family base x variant factor x a small spread, kept in whole cents.
    std::int64_t us = f.baseCents * v.pricePermille / 1000;
    // The spread is 970 to 1030 per mille, and each option number adds 7 cents. For example, 87040
    // x 1180 / 1000 = 102707, which stays 102707 when the draw is 30.
    us = us * (970 + static_cast<std::int64_t>(rng.Below(61))) / 1000 + static_cast<std::int64_t>(option) * 7;
    // A price truncated to zero is raised to one cent, because Money would print 0 as "0".
    if (us < 1) us = 1;
    w.Money(us);
    for (int c = 0; c < 7; ++c) {
        w.Sep();
        // The column order follows kRates: CAD, DEM, EUR, JPY, GBP, BRL, CNY.
        w.Price(Convert(us, c), c);
    }
    for (int c = 0; c < 7; ++c) {
        w.Sep();
        // Families without perMetre get 0 in all seven columns. Per-metre families convert the
        // per-foot US price to per metre first and then to each currency: 210 cents becomes 689.
        w.Price(f.perMetre ? Convert(PerMetre(us), c) : 0, c);
    }
    w.Sep();
    w.Money(f.addtlCents);
    w.Sep();
    // DefaultPartNo repeats the part's own number.
    w.Put(partNo);
    w.Sep();
    w.Put(f.installInst);
    w.Sep();
    w.Put(f.appBriefs);
    w.Sep();
    w.Put(f.instrBulletins);
    w.Sep();
    w.Put(f.refInfo);
    w.Sep();
    w.Put(f.graphic);
    w.Sep();
    // An older Canadian price that differs from the live one on purpose.
    w.Money(Convert(us, 0) * 96 / 100);
    w.Sep();
    // One value is drawn for every line, even when the chosen note is empty.
    w.Put(kNotes[rng.Below(static_cast<std::uint32_t>(std::size(kNotes)))]);
    w.EndLine();
}

// One bracket pair per path level, with level 0 outermost; the dish and connector paths are six
// levels deep and use all six pairs.
const char kMarkers[6][2] = {{'[', ']'}, {'{', '}'}, {'~', '~'}, {'#', '#'}, {'`', '`'}, {'^', '^'}};

// Writes two header rows (column names, then captions) and two ';' lines. Then, for each family,
// it writes the path nodes that differ from the previous family's path, followed by count part
// lines. Returns false for a family order that would put parts above their node, or for a failed
// write.
bool WriteCatalog(std::FILE* file, const Catalog& cat, std::size_t parts, std::uint64_t seed)
{
    Writer w(file);
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (i) w.Sep();
        w.Put(kColumns[i][0]);
    }
    w.EndLine();
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (i) w.Sep();
        w.Put(kColumns[i][1]);
    }
    w.EndLine();
    w.Put("; Invented sample catalog of an imaginary maker. All part numbers and prices are made up.");
    w.EndLine();
    // Records the arguments so the same bytes can be regenerated. The seed goes through to_string
    // because Int takes a signed value, and a seed may exceed the int64 range.
    w.Put("; ortello-gencatalog --parts ");
    w.Int(static_cast<std::int64_t>(parts));
    w.Put(" --seed ");
    w.Put(std::to_string(seed));
    w.EndLine();

    // The generator starts after the header and is shared by all part lines in family order.
    SplitMix64 rng(seed);
    const std::vector<std::string>* previous = nullptr;
    for (const Family& f : cat.families) {
        std::size_t common = 0;
        if (previous) {
            // common counts the leading nodes equal to the previous family's path. For example,
            // {..., "2 ft", "Dual Polarized"} after {..., "2 ft", "Single Polarized"} gives 5, so
            // only "Dual Polarized" is written.
            while (common < previous->size() && common < f.path.size() && (*previous)[common] == f.path[common])
                ++common;
            // Parts go to the last node read: a family may share the node of the one
            // before it, but may not sit above it.
            if (common == f.path.size() && previous->size() != f.path.size()) {
                // For example, {A, B} after {A, B, C} reaches this point, because common equals
                // the new path's length while the lengths differ.
                std::fprintf(stderr, "ortello-gencatalog: internal error: family order at %s\n", f.stem.c_str());
                return false;
            }
        }
        // A new top-level node gets a "; ---- name ----" line; this includes the first family,
        // where common stays 0.
        if (common == 0) {
            w.Put("; ---- ");
            w.Put(f.path[0]);
            w.Put(" ----");
            w.EndLine();
        }
        // Only the levels below the shared prefix are written, each wrapped in its level's
        // markers; at level 2, "6 GHz" becomes "~6 GHz~".
        for (std::size_t level = common; level < f.path.size(); ++level) {
            w.Put(kMarkers[level][0]);
            w.Put(f.path[level]);
            w.Put(kMarkers[level][1]);
            w.EndLine();
        }
        // The parts follow the deepest node just written or shared.
        for (std::size_t k = 0; k < f.count; ++k) WritePart(w, rng, f, k);
        // This points into cat.families, which is not modified while writing, so it stays valid
        // for the next iteration.
        previous = &f.path;
    }
    // This last flush writes the tail and reports whether any write in the whole run failed.
    return w.Flush();
}

// ---------------------------------------------------------------------------
// Pictures

// A GIF whose LZW stream stays at 3-bit codes by clearing the table every two
// pixels, so no real compressor is needed. Four colours at most.
std::string MakeGif(int width, int height, const std::array<std::uint8_t, 12>& palette,
                    const std::vector<std::uint8_t>& pixels)
{
    // The signature comes first, then the logical screen width and height.
    std::string out = "GIF89a";
    // GIF stores 16-bit fields low byte first, so 32 becomes 0x20, 0x00.
    auto u16 = [&](int v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8 & 0xFF));
    };
    u16(width);
    u16(height);
    out.push_back(static_cast<char>(0x81));   // global colour table of 4 entries, 1 bit per primary left as is
    // Background colour index 0, followed by a pixel aspect byte of 0.
    out.push_back(0);
    out.push_back(0);
    // Four RGB triples, 12 bytes, matching the 4-entry table declared above.
    out.append(reinterpret_cast<const char*>(palette.data()), palette.size());
    // The image descriptor: ',' then left, top, width and height, and a zero flags byte (no local
    // table, not interlaced).
    out.push_back(',');
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    out.push_back(0);
    // With a minimum code size of 2, the clear code is 4, the end code is 5, and codes start 3
    // bits wide.
    out.push_back(2);   // LZW minimum code size

    std::string data;
    // Codes are packed least significant bit first; acc holds the bits not yet written and bits
    // counts them, staying under 8 between calls.
    std::uint32_t acc = 0;
    int bits = 0;
    auto code = [&](std::uint32_t c) {
        acc |= c << bits;
        bits += 3;
        while (bits >= 8) {
            data.push_back(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // After a clear the next free table entry is 6; two pixel codes add only entry 6, so the
        // next free code is 7 and still fits 3 bits. A third pixel without a clear would bring it
        // to 8 and the decoder would widen codes to 4 bits.
        if (i % 2 == 0) code(4);   // clear
        // Only the low two bits are kept, so the index always falls within the 4-colour table.
        code(pixels[i] & 3);
    }
    code(5);   // end of information
    // The last partial byte is padded with zero bits.
    if (bits > 0) data.push_back(static_cast<char>(acc & 0xFF));
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length. A 32 x 32
    // image uses 1024 + 512 + 1 = 1537 codes, 4611 bits or 577 bytes, so it gets blocks of 255,
    // 255 and 67.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<char>(n));
        out.append(data, i, n);
    }
    // A zero-length block ends the image data, and ';' is the file trailer.
    out.push_back(0);
    out.push_back(';');
    return out;
}

// A baseline greyscale JPEG, 16 x 16, one flat tone per 8 x 8 block (DC terms only).
std::string MakeJpeg(const std::array<int, 4>& blockLevels)
{
    std::string out;
    auto byte = [&](int v) { out.push_back(static_cast<char>(v & 0xFF)); };
    auto u16 = [&](int v) { byte(v >> 8); byte(v); };
    // SOI marker, then an APP0 segment of 16 bytes.
    byte(0xFF); byte(0xD8);
    byte(0xFF); byte(0xE0); u16(16);
    // Five bytes: "JFIF" and its terminating zero byte.
    out.append("JFIF", 5);
    // Version 1.1, no density units, a 1:1 density, and no thumbnail.
    byte(1); byte(1); byte(0); u16(1); u16(1); byte(0); byte(0);
    // Quantisation: 8 for DC, 1 elsewhere (no AC term is ever coded).
    byte(0xFF); byte(0xDB); u16(67); byte(0);
    for (int i = 0; i < 64; ++i) byte(i == 0 ? 8 : 1);
    // A baseline SOF0 frame: 8-bit samples, 16 x 16, one component with id 1, no subsampling
    // (0x11), and quantisation table 0. With a single component each 8 x 8 block is coded on its
    // own in raster order (top-left, top-right, bottom-left, bottom-right), which is the order of
    // blockLevels.
    byte(0xFF); byte(0xC0); u16(11); byte(8); u16(16); u16(16); byte(1); byte(1); byte(0x11); byte(0);
    // DC table: the usual luminance code lengths for categories 0 to 11.
    const int dcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    // The length covers the 2 length bytes, the class/id byte, 16 counts and 12 symbols; the
    // symbols are simply the categories 0 to 11.
    byte(0xFF); byte(0xC4); u16(3 + 16 + 12); byte(0x00);
    for (int c : dcCounts) byte(c);
    for (int i = 0; i < 12; ++i) byte(i);
    // AC table: end of block only.
    byte(0xFF); byte(0xC4); u16(3 + 16 + 1); byte(0x10);
    // One code of length 1, followed by its symbol 0x00, end of block; that code is the single bit
    // 0 written after each DC value.
    for (int i = 0; i < 16; ++i) byte(i == 0 ? 1 : 0);
    byte(0x00);
    // SOS: one component, id 1, DC and AC table 0, spectral range 0 to 63, and no successive
    // approximation.
    byte(0xFF); byte(0xDA); u16(8); byte(1); byte(1); byte(0x00); byte(0); byte(63); byte(0);

    // Canonical codes of the DC table above, by category.
    struct Code { std::uint32_t bits; int len; };
    // dc[k] holds the canonical code and length for category k.
    Code dc[12];
    {
        std::uint32_t c = 0;
        int k = 0;
        // Codes are assigned in order of length, counting up within a length and shifting left
        // when the length grows: length 2 gets 00, length 3 gets 010 to 110, and length 4 gets
        // 1110.
        for (int len = 1; len <= 16; ++len) {
            for (int n = 0; n < dcCounts[len - 1]; ++n) dc[k++] = {c++, len};
            c <<= 1;
        }
    }
    // Bits are packed most significant first, and a byte is written as soon as 8 bits are
    // collected.
    std::uint32_t acc = 0;
    int nbits = 0;
    auto put = [&](std::uint32_t value, int len) {
        for (int i = len - 1; i >= 0; --i) {
            acc = acc << 1 | (value >> i & 1);
            if (++nbits == 8) {
                byte(static_cast<int>(acc));
                if ((acc & 0xFF) == 0xFF) byte(0);   // byte stuffing
                acc = 0;
                nbits = 0;
            }
        }
    };
    // Each DC value is sent as its difference from the previous block's value, starting from 0.
    int previous = 0;
    for (int level : blockLevels) {
        // DC coefficient of a flat block is 8 x (level - 128); quantised by 8.
        int dcValue = level - 128;
        int diff = dcValue - previous;
        previous = dcValue;
        int magnitude = diff < 0 ? -diff : diff;
        // The category is the bit length of |diff|. For omni_lp's first block, level 60 gives -68,
        // a magnitude of 68 and category 7.
        int cat = 0;
        while ((1 << cat) <= magnitude) ++cat;
        put(dc[cat].bits, dc[cat].len);
        // A negative difference is sent as diff + 2^cat - 1, so -68 becomes 59, sent in 7 bits as
        // 0111011.
        if (cat > 0) put(static_cast<std::uint32_t>(diff < 0 ? diff + (1 << cat) - 1 : diff), cat);
        put(0, 1);   // end of block
    }
    // The final byte is padded with 1 bits before the EOI marker.
    if (nbits > 0) put((1u << (8 - nbits)) - 1, 8 - nbits);
    byte(0xFF); byte(0xD9);
    return out;
}

enum class Shape { Disc, Panel, Mast, Rings, Bar };

std::vector<std::uint8_t> Draw(Shape shape, int size)
{
    // Returns size x size palette indexes row by row, with 0 as background; each pixel is decided
    // from its offset to the centre c = size / 2.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size, 0);
    int c = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = x - c, dy = y - c, r2 = dx * dx + dy * dy;
            std::uint8_t v = 0;
            switch (shape) {
            // At size 32 (c = 16), colour 1 fills the disc inside radius 14, with colour 3 where
            // the squared distance is under 9.
            case Shape::Disc: v = r2 < (c - 2) * (c - 2) ? (r2 < 9 ? 3 : 1) : 0; break;
            case Shape::Panel: v = (x > size / 3 && x < 2 * size / 3 && y > 2 && y < size - 3) ? 1 : 0; break;
            // A mast three pixels wide from row 2 down, with colour 2 on the last three rows
            // beside it.
            case Shape::Mast: v = (dx >= -1 && dx <= 1 && y > 1) ? 1 : (y > size - 4 ? 2 : 0); break;
            // At size 32, colour 3 within radius 4, colour 2 within 8, and colour 1 within 15.
            case Shape::Rings: v = r2 < 16 ? 3 : r2 < 64 ? 2 : r2 < (c - 1) * (c - 1) ? 1 : 0; break;
            // A horizontal bar five rows tall through the centre, and a colour-2 stem five columns
            // wide below it.
            case Shape::Bar: v = (dy >= -2 && dy <= 2) ? 1 : ((dx >= -2 && dx <= 2 && dy > 2) ? 2 : 0); break;
            }
            px[static_cast<std::size_t>(y) * size + x] = v;
        }
    }
    return px;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    // Writes the bytes and then closes. A short write or a failing fclose each count as failure
    // and produce one message, and the file stays on disk either way.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "ortello-gencatalog: cannot create \"%s\": %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a failed write, so the handle is always released.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "ortello-gencatalog: cannot write \"%s\"\n", path.c_str());
    return ok;
}

// Creates the folder, then writes eight 32 x 32 GIFs and three 16 x 16 JPEGs, stopping at the
// first failure.
bool WriteImages(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "ortello-gencatalog: cannot create folder \"%s\": %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::string base = dir;
    // A separator is added only when missing, so "pics" and "pics/" give the same paths.
    if (!base.empty() && base.back() != '/') base += '/';
    // Each palette has four RGB entries: index 0 is white for the background, and entries 1 to 3
    // are the colours of Draw's indexes 1 to 3.
    const std::array<std::uint8_t, 12> grey = {255, 255, 255, 120, 130, 140, 40, 60, 90, 200, 40, 30};
    const std::array<std::uint8_t, 12> copper = {255, 255, 255, 30, 30, 30, 200, 200, 205, 190, 110, 50};
    struct Gif { const char* name; Shape shape; const std::array<std::uint8_t, 12>* palette; };
    const Gif gifs[] = {
        {"dish_std.gif", Shape::Disc, &grey},     {"dish_hp.gif", Shape::Disc, &copper},
        {"panel.gif", Shape::Panel, &grey},       {"omni.gif", Shape::Mast, &grey},
        {"cable_foam.gif", Shape::Rings, &copper}, {"cable_air.gif", Shape::Rings, &grey},
        {"connector.gif", Shape::Bar, &copper},   {"hanger.gif", Shape::Bar, &grey},
    };
    for (const Gif& g : gifs)
        if (!WriteFile(base + g.name, MakeGif(32, 32, *g.palette, Draw(g.shape, 32)))) return false;
    // Named with and without extension in the catalog, so both look-ups are exercised.
    if (!WriteFile(base + "omni_lp.jpeg", MakeJpeg({60, 120, 120, 200}))) return false;
    if (!WriteFile(base + "waveguide.jpg", MakeJpeg({90, 140, 140, 90}))) return false;
    if (!WriteFile(base + "tool.jpeg", MakeJpeg({200, 80, 80, 200}))) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Sales-support data: obsolete parts and their availability codes, the
// specification master files of the parts above, and the publications

// Lines of '|'-separated fields, each ended by CR LF.
class Table {
public:
    // Fields are joined with '|' and nothing is escaped, so a field must not contain '|' or a line
    // break.
    void Row(const std::vector<std::string>& fields)
    {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) text_ += '|';
            text_ += fields[i];
        }
        text_ += "\r\n";
    }
    void Line(std::string_view s)
    {
        text_.append(s);
        text_ += "\r\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A whole number of 1/10^places as a decimal: Fixed(1835, 2) is "18.35".
std::string Fixed(std::int64_t v, int places)
{
    std::string sign = v < 0 ? "-" : "";
    if (v < 0) v = -v;
    std::int64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    std::string frac = std::to_string(v % scale);
    // The fraction is zero-padded to the number of places, so Fixed(5, 2) is "0.05"; a negative
    // value keeps its sign, so Fixed(-1835, 2) is "-18.35".
    frac.insert(0, static_cast<std::size_t>(places) - frac.size(), '0');
    return sign + std::to_string(v / scale) + (places > 0 ? "." + frac : "");
}

// A frequency in MHz ("5925") written in GHz ("5.925").
std::string Ghz(const char* mhz) { return Fixed(std::strtoll(mhz, nullptr, 10), 3); }

// 20 log10 of the dish diameters in feet and of the band centres in GHz, in tenths of a dB.
int SizeDb10(int feet)
{
    // The keys are the dish sizes of AddAntennas, and 12 ft falls to the default: 4 ft gives 120,
    // or 12.0 dB.
    switch (feet) {
    case 2: return 60;
    case 4: return 120;
    case 6: return 156;
    case 8: return 181;
    case 10: return 200;
    default: return 216;
    }
}
int FreqDb10(int ghzTimes10)
{
    // The keys are the ghzTimes10 values of kDishBands, and 224 (23 GHz) falls to the default.
    switch (ghzTimes10) {
    case 62: return 158;
    case 74: return 174;
    case 81: return 182;
    case 112: return 210;
    case 187: return 254;
    default: return 270;
    }
}

const char* Flange(int ghzTimes10)
{
    // 62 gives PDR70, 74 and 81 give PDR84, 112 gives PDR100, and 187 and 224 give PBR220.
    return ghzTimes10 < 70 ? "PDR70" : ghzTimes10 < 100 ? "PDR84" : ghzTimes10 < 150 ? "PDR100" : "PBR220";
}

// Only the natural variants carry specification records; numbered options do not.
std::size_t NaturalParts(const Family& f) { return std::min(f.count, f.variants.size()); }

// Writes two header rows and a ';' line, then one record per natural part of each MWAnts family,
// in catalog order.
void SpecDishes(const Catalog& cat, Table& t)
{
    t.Row({"PartNum", "OldPartNum", "Freq", "Flange", "Size_FT", "BegFreq", "PSI_MAX", "RPE", "ETSI_GAIN",
           "ETSI_CLASS", "FCC101", "Gain_Low", "Gain_Med", "Gain_High", "BW_H", "BW_V", "X_pol", "F_B", "VSWR",
           "Return_Loss", "CURRENT"});
    t.Row({"Part Number", "Old Part Number", "Frequency Band (GHz)", "Flange", "Diameter (ft)",
           "Begin Frequency (MHz)", "Max. Pressure (psi)", "Pattern Files", "ETSI Gain Conformance",
           "ETSI Radiation Class", "FCC Part 101", "Gain, Bottom of Band (dBi)", "Gain, Mid Band (dBi)",
           "Gain, Top of Band (dBi)", "Beamwidth, Horizontal (deg)", "Beamwidth, Vertical (deg)",
           "Cross-Polar Discrimination (dB)", "Front-to-Back Ratio (dB)", "VSWR", "Return Loss (dB)",
           "Current Model"});
    t.Line("; Invented microwave antenna data of an imaginary maker.");
    for (const Family& f : cat.families) {
        if (f.specmaster != "MWAnts") continue;
        const Family::Spec& s = f.spec;
        // Dual-polarized dishes list two pattern files, one per polarization, separated by a
        // comma.
        const std::string rpe = s.dual ? f.stem + "_V.rpe," + f.stem + "_H.rpe" : f.stem + ".rpe";
        for (std::size_t k = 0; k < NaturalParts(f); ++k) {
            // With the variants "", "K", "-R", "-RK", "-G", "-GK", (k % 6) / 2 is 0 for no radome
            // and 1 or 2 for one of the radomes.
            const bool radome = (k % 6) / 2 != 0;
            // Gain is in tenths of a dB: a standard 4 ft dish at 6 GHz without radome gives 120 +
            // 158 + 75 = 353, or 35.3 dBi at mid band; high performance adds 0.3 dB and a radome
            // takes 0.2.
            const int gain = SizeDb10(s.feet) + FreqDb10(s.band->ghzTimes10) + 75 + (s.high ? 3 : 0) - (radome ? 2 : 0);
            // The earlier series had one plain dish per size and band.
            std::string old;
            // Only part 0 of a standard single-polarized family gets an old number; MD4S59 gets
            // "VD4-59".
            if (k == 0 && !s.high && !s.dual) old = "VD" + std::to_string(s.feet) + "-" + s.band->code;
            // The band edges get mid-band gain minus and plus 0.3 dB, both beamwidths use bw10,
            // and front-to-back is 60 + feet for high performance, otherwise 40 + 2 x feet.
            t.Row({PartNumberOf(f, k), old, Ghz(s.band->beg) + "-" + Ghz(s.band->end), Flange(s.band->ghzTimes10),
                   std::to_string(s.feet), s.band->beg, s.dual ? "5" : "", rpe, "Yes", s.high ? "Class 3" : "Class 2",
                   s.high ? "Category A" : "Category B", Fixed(gain - 3, 1), Fixed(gain, 1), Fixed(gain + 3, 1),
                   Fixed(s.bw10, 1), Fixed(s.bw10, 1), s.dual ? (s.high ? "35" : "30") : "",
                   std::to_string(s.high ? 60 + s.feet : 40 + 2 * s.feet), s.high ? "1.06" : "1.15",
                   s.high ? "30.7" : "23.1", "Yes"});
        }
    }
}

// Handles the BSA families, where spec.beam above 0 marks a panel and 0 marks an omni.
void SpecBaseStation(const Catalog& cat, Table& t)
{
    t.Row({"PartNum", "BegFreq", "EndFreq", "PatFile", "Gain_dBi", "Gain_dBd", "Az_BW", "El_BW", "Polarization",
           "Downtilt_Deg", "Impedance", "RL_VSWR", "FtoB", "Intermodulation", "InputPower", "Connector",
           "Dimensions", "Weight", "RadomeMat", "RadomeColor", "WindSpeed", "TempRange", "LightningProtection"});
    t.Row({"Part Number", "Begin Frequency (MHz)", "End Frequency (MHz)", "Pattern File", "Gain (dBi)", "Gain (dBd)",
           "Azimuth Beamwidth (deg)", "Elevation Beamwidth (deg)", "Polarization", "Electrical Downtilt (deg)",
           "Impedance", "Return Loss / VSWR", "Front-to-Back Ratio (dB)", "Intermodulation (2 x 20 W)",
           "Max. Input Power per Port", "Connector", "Dimensions", "Weight", "Radome Material", "Radome Colour",
           "Survival Wind Speed", "Operating Temperature", "Lightning Protection"});
    const std::string deg(kDeg), pm(kPlusMinus);
    for (const Family& f : cat.families) {
        if (f.specmaster != "BSA") continue;
        const bool panel = f.spec.beam > 0;
        for (std::size_t k = 0; k < NaturalParts(f); ++k) {
            const std::string partNo = PartNumberOf(f, k);
            if (panel) {
                static const char* const tilts[] = {"0", "6", "0-10", "2-12", "3", "3"};
                static const int lengths[] = {1700, 1700, 1700, 1700, 1400, 2000};
                // Panel variants are six tilts by two ports, so (k % 12) / 2 picks the tilt entry
                // and k % 2 the port (0 for 7-16 DIN, 1 for 4.3-10).
                const std::size_t tilt = (k % 12) / 2;
                const int beamGain = f.spec.beam == 33 ? 205 : f.spec.beam == 45 ? 190 : f.spec.beam == 65 ? 175 : 160;
                // For example, 65° at 1.4 m gives 175 - 10 = 165, or 16.5 dBi; in dBd that is 1650
                // - 215 = 1435 hundredths, printed "14.35".
                const int gain = beamGain + (lengths[tilt] == 1400 ? -10 : lengths[tilt] == 2000 ? 5 : 0);
                const int el = lengths[tilt] == 1400 ? 90 : lengths[tilt] == 2000 ? 60 : 70;
                // The pattern file is the part number without its port letter, so both port
                // versions share one pattern; weight is the length / 120 in whole kg, so 1700 mm
                // gives 14 kg.
                t.Row({partNo, f.begFreq, f.endFreq, partNo.substr(0, partNo.size() - 1), Fixed(gain, 1),
                       Fixed(gain * 10 - 215, 2), std::to_string(f.spec.beam), Fixed(el, 1), pm + "45" + deg,
                       tilts[tilt], "50 ohm", "> 14 dB / < 1.5", "> 25", "< -153 dBc", "250 W",
                       k % 2 ? "4.3-10 female" : "7-16 DIN female",
                       std::to_string(lengths[tilt]) + " x 300 x 120 mm", std::to_string(lengths[tilt] / 120) + " kg",
                       "ASA", "Light grey", "200 km/h", "-40" + deg + "C to +70" + deg + "C", "DC grounded"});
            } else {
                const std::string& suffix = f.variants[k % f.variants.size()].suffix;
                // dBd is the gain in hundredths minus 215, so 6 dBi gives "3.85". Length is 600 mm
                // plus 100 per dBi (1200 mm at 6 dBi), and weight is 1 + gain / 3 kg.
                const int gain = suffix == "-3" ? 3 : suffix == "-9" ? 9 : 6;
                t.Row({partNo, f.begFreq, f.endFreq, partNo, std::to_string(gain), Fixed(gain * 100 - 215, 2), "360",
                       gain == 3 ? "30" : gain == 6 ? "16" : "8", "Vertical", suffix == "-6D" ? "5" : "0", "50 ohm",
                       "< 1.5", "", "", "100 W", suffix == "-6D" ? "4.3-10 female" : "N female",
                       std::to_string(600 + 300 * gain / 3) + " mm x 40 mm dia.", std::to_string(1 + gain / 3) + " kg",
                       "Fibreglass", "White", "220 km/h", "-40" + deg + "C to +60" + deg + "C", "DC grounded"});
            }
        }
    }
}

// Handles the CoaxConn families; a flange family has a null iface and is described as an EIA
// flange.
void SpecConnectors(const Catalog& cat, Table& t)
{
    t.Row({"PartNum", "TRAVINTypes", "LongDescription", "CInterface", "Details", "InContact", "OutContact", "Plating",
           "Lengthinches", "Lengthmillimeters", "Diameterinches", "Diametermillimeters", "Weightlbs", "Weightkg",
           "MaxFreq"});
    t.Row({"Part Number", "Cable Types", "Description", "Interface", "Details", "Inner Contact", "Outer Contact",
           "Body Plating", "Length (in)", "Length (mm)", "Diameter (in)", "Diameter (mm)", "Weight (lb)",
           "Weight (kg)", "Max. Frequency (GHz)"});
    static const char* const inner[] = {"Silver plated brass", "Silver plated brass", "Gold plated beryllium copper",
                                        "Silver plated phosphor bronze"};
    static const char* const body[] = {"Silver", "Tri-metal", "Silver", "Tri-metal"};
    for (const Family& f : cat.families) {
        if (f.specmaster != "CoaxConn") continue;
        const Family::Spec& s = f.spec;
        const std::string cable = std::string(s.air ? "HCA" : "HCF") + s.cable->code;
        for (std::size_t k = 0; k < NaturalParts(f); ++k) {
            const Variant& v = f.variants[k % f.variants.size()];
            // Each plating appears with and without the boot, hence (k % 8) / 2; flanges always
            // use entry 0.
            const std::size_t plating = s.iface ? (k % 8) / 2 : 0;
            // Length is in mm: a straight N connector on 1/2 in foam is 40 + 210 / 20 = 50 mm, a
            // right angle adds 12, and a flange adds 25.
            const int mm = 40 + s.cable->cents / 20 + (s.rightAngle ? 12 : 0) + (s.iface ? 0 : 25);
            const int diaMm = 20 + s.cable->cents / 15;
            const int grams = 60 + s.cable->cents / 4 + (s.iface ? 0 : 150);
            const std::string maxFreq = !s.iface ? "0"
                                        : std::strcmp(s.iface, "N") == 0 ? "11"
                                        : std::strcmp(s.iface, "7-16 DIN") == 0 ? "7.5" : "6";
            // Inches are rounded hundredths: (50 x 1000 + 127) / 254 = 197, printed "1.97". Pounds
            // are thousandths: 112 g x 2205 / 1000 = 246, printed "0.246", next to "0.112" kg.
            t.Row({PartNumberOf(f, k), cable + " series", f.desc + v.desc, s.iface ? s.iface : "EIA flange",
                   s.iface ? std::string(s.female ? "Female" : "Male") + (s.rightAngle ? ", right angle" : ", straight")
                           : (s.swivel ? "Swivel flange" : "Fixed flange"),
                   inner[plating], std::string(body[plating]) + " plated brass", body[plating],
                   Fixed((mm * 1000 + 127) / 254, 2), std::to_string(mm), Fixed((diaMm * 1000 + 127) / 254, 2),
                   std::to_string(diaMm), Fixed(grams * 2205 / 1000, 3), Fixed(grams, 3), maxFreq});
        }
    }
}

// Diameters are in thousandths of an inch, bend radius in tenths of an inch, weight in thousandths
// of a lb per ft, and maximum frequency in tenths of a GHz; velocity is in percent and peak power
// in kW.
struct CableData {
    int jacketIn1000, outerIn1000, innerIn1000, bendIn10, lbPerFt1000, maxGhz10, velocity, peakKw;
};
// By size, in the order of kFoamSizes and kAirSizes.
const CableData kFoamData[] = {{320, 250, 75, 10, 60, 134, 84, 16},     {440, 380, 110, 15, 80, 102, 86, 25},
                               {630, 550, 190, 50, 150, 88, 88, 40},    {1100, 980, 360, 100, 330, 50, 88, 91},
                               {1550, 1390, 520, 150, 630, 33, 88, 155}, {1980, 1830, 700, 200, 850, 25, 88, 245}};
const CableData kAirData[] = {{1050, 940, 370, 100, 280, 50, 92, 110},   {1980, 1830, 740, 200, 650, 27, 93, 290},
                              {2460, 2300, 920, 220, 900, 21, 93, 450},  {3230, 3050, 1250, 300, 1500, 16, 93, 780},
                              {4280, 4050, 1660, 400, 2400, 12, 93, 1200}};

// Handles the FlexCoax families that have a cable size, that is the foam and air cables, and skips
// the jumpers.
void SpecCable(const Catalog& cat, Table& t)
{
    // Binding stops at Remarks, which is no field of the kind: InsRes after it is not read.
    t.Row({"PartNum", "Description", "NominalSize", "DielectricType", "DielectricMaterial", "Impedance", "MaxFreq",
           "Velocity", "PeakPower", "JacketMaterial", "JacketColor", "NECClass", "DiaJacketInch", "DiaJacketMM",
           "DiaOCODInch", "DiaOCODMM", "DiaICODInch", "DiaICODMM", "BendRadiusInch", "BendRadMM", "WeightLbFt",
           "WeightKg_M", "Pressurizable", "Flexibility", "Remarks", "InsRes"});
    // Fewer captions than columns: the last columns show their own names.
    t.Row({"Part Number", "Description", "Nominal Size", "Dielectric", "Dielectric Material", "Impedance (ohm)",
           "Max. Frequency (GHz)", "Velocity (%)", "Peak Power (kW)", "Jacket", "Jacket Colour", "NEC Class",
           "Jacket Diameter (in)", "Jacket Diameter (mm)", "Outer Conductor OD (in)", "Outer Conductor OD (mm)",
           "Inner Conductor OD (in)", "Inner Conductor OD (mm)", "Min. Bend Radius (in)", "Min. Bend Radius (mm)",
           "Weight (lb/ft)", "Weight (kg/m)"});
    static const char* const jackets[][3] = {{"Polyethylene", "Black", ""},
                                             {"Fire retardant polyethylene", "Black", "CATVR"},
                                             {"Low smoke zero halogen", "Black", "CMR"},
                                             {"Fluorinated ethylene propylene", "Off-white", "CMP"}};
    for (const Family& f : cat.families) {
        if (f.specmaster != "FlexCoax" || !f.spec.cable) continue;
        const Family::Spec& s = f.spec;
        const CableSize* sizes = s.air ? kAirSizes : kFoamSizes;
        // Subtracting the array start gives the size's index, which then picks the matching data
        // row; this works because spec.cable always points into kFoamSizes or kAirSizes.
        const CableData& d = (s.air ? kAirData : kFoamData)[s.cable - sizes];
        for (std::size_t k = 0; k < NaturalParts(f); ++k) {
            // Cable variants are the jacket variants in order, so the variant index picks the same
            // jacket row; the air families stop before the plenum row.
            const auto& j = jackets[k % f.variants.size()];
            // Thousandths of an inch times 254 / 1000 give tenths of a mm: 630 gives 160, printed
            // "16.0"; a bend of 50 tenths gives 127 mm; and 150 thousandths of a lb per ft gives
            // 223, printed "0.223" kg/m.
            t.Row({PartNumberOf(f, k), f.desc + f.variants[k % f.variants.size()].desc, s.cable->text,
                   s.air ? "Air" : "Foam", s.air ? "Polyethylene spiral" : "Foam polyethylene", "50",
                   Fixed(d.maxGhz10, 1), std::to_string(d.velocity), std::to_string(d.peakKw), j[0], j[1], j[2],
                   Fixed(d.jacketIn1000, 3), Fixed(d.jacketIn1000 * 254 / 1000, 1), Fixed(d.outerIn1000, 3),
                   Fixed(d.outerIn1000 * 254 / 1000, 1), Fixed(d.innerIn1000, 3), Fixed(d.innerIn1000 * 254 / 1000, 1),
                   Fixed(d.bendIn10, 1), std::to_string(d.bendIn10 * 254 / 100), Fixed(d.lbPerFt1000, 3),
                   Fixed(d.lbPerFt1000 * 1488 / 1000, 3), s.air ? "Yes" : "No", "Standard", "", "10000"});
        }
    }
}

// Skips FlexEW families without a band, which are the waveguide connectors.
void SpecWaveguide(const Catalog& cat, Table& t)
{
    t.Row({"PartNum", "OldPartNum", "BegFreq", "EndFreq", "MaxFreqRange", "TE11Mode", "GroupDelay", "MinBendwoRebendE",
           "MinBendwoRebendH", "MinBendwRebendE", "MinBendwRebendH", "MaxTwist", "DimOverJacket", "Weight",
           "GrndKitFacLug", "HoistingGrip", "SpliceKit"});
    t.Row({"Part Number", "Old Part Number", "Begin Frequency (MHz)", "End Frequency (MHz)",
           "Operating Frequency Range (GHz)", "TE11 Cut-off (GHz)", "Group Delay (ns/100 m)",
           "Min. E-Plane Bend, Single (mm)", "Min. H-Plane Bend, Single (mm)", "Min. E-Plane Bend, Repeated (mm)",
           "Min. H-Plane Bend, Repeated (mm)", "Max. Twist (deg/m)", "Dimensions over Jacket (mm)", "Weight (kg/m)",
           "Grounding Kit", "Hoisting Grip", "Splice Kit"});
    for (const Family& f : cat.families) {
        if (f.specmaster != "FlexEW" || !f.spec.band) continue;
        const Band& b = *f.spec.band;
        const int size = 3200 / b.ghzTimes10;   // in tenths: 10.0 at 3.2 GHz; lower bands are bigger
        for (std::size_t k = 0; k < NaturalParts(f); ++k) {
            std::string old;
            // Band codes start with 'W', and skipping it gives "EWP30" for W30 and "EWP59" for
            // W59, the number kObsolete lists.
            if (k == 0) old = std::string("EWP") + (b.code + 1);
            // At 3 GHz (size 100), TE11 is 2900 x 7 / 10 = 2030, printed "2.030" GHz; the group
            // delay is 450 + 9000 / 32 = 731; the twist is 0.5 deg/m because size is over 50; and
            // the weight is 850, printed "0.850".
            t.Row({PartNumberOf(f, k), old, b.beg, b.end, Ghz(b.beg) + "-" + Ghz(b.end),
                   Fixed(std::strtoll(b.beg, nullptr, 10) * 7 / 10, 3), std::to_string(450 + 9000 / b.ghzTimes10),
                   std::to_string(7 * size), std::to_string(18 * size), std::to_string(14 * size),
                   std::to_string(36 * size), Fixed(size > 50 ? 5 : 20, 1),
                   std::to_string(74 * size / 100 + 2) + " x " + std::to_string(46 * size / 100 + 2),
                   Fixed(8 * size + 50, 3), std::string("GK") + b.code + "-1", "TI-HG", ""});
        }
    }
}

// Parts of the catalog, by number, with an approximate price (without the
// spread each printed price gets).
struct PartIndex {
    // Holds the part number and US cents of every part line WriteCatalog writes, in file order;
    // the price is base times variant factor, without the spread or option cents.
    std::vector<std::pair<std::string, std::int64_t>> parts;
    explicit PartIndex(const Catalog& cat)
    {
        // Uses the ShareOut counts, so a part is found here exactly when its catalog line exists;
        // a small --parts value can leave out parts that the sales data looks up.
        for (const Family& f : cat.families)
            for (std::size_t k = 0; k < f.count; ++k)
                parts.push_back({PartNumberOf(f, k), f.baseCents * f.variants[k % f.variants.size()].pricePermille / 1000});
    }
    // Linear search that returns the first match or null; the pointer refers into parts and stays
    // valid while the index lives.
    const std::int64_t* Cents(std::string_view partNo) const
    {
        for (const auto& p : parts)
            if (p.first == partNo) return &p.second;
        return nullptr;
    }
};

// Priced as a percentage of a listed part: VD4-59 costs 125% of MD4S59.
struct ObsoletePart {
    const char* partNo;
    const char* desc;
    const char* like;     // a current part whose price it is derived from
    int percent;          // of that price
};

// Each like must be a part line in the catalog, otherwise WriteSalesData stops with an internal
// error.
const ObsoletePart kObsolete[] = {
    {"VD4-59", "4 ft dish 5925-6425 MHz, VD series", "MD4S59", 125},
    {"VD6-71", "6 ft dish 7125-7750 MHz, VD series, without radome", "MD6S71", 110},
    {"VR6-71", "Radome for 6 ft VD series dish", "MD6S71", 25},
    {"VD2-177", "2 ft dish 17700-19700 MHz, VD series", "MD2S177", 130},
    {"VD8-107", "8 ft dish 10700-11700 MHz, VD series", "MD8S107", 120},
    {"VD8-107R", "8 ft dish 10700-11700 MHz, VD series, with radome", "MD8S107", 140},
    {"VD12-212", "12 ft dish 21200-23600 MHz, VD series", "MD4S212", 400},
    {"LCF12", "1/2 in foam coaxial cable, earlier jacket, per foot", "HCF12-P", 130},
    {"LNF12", "N male connector for LCF12 cable", "KF12NMS-S", 105},
    {"LNB12", "Weatherproof boot for LNF12 connector", "KF12NMS-S", 20},
    {"PX65-17", "Panel antenna 1710-2690 MHz, 65\xB0, fixed tilt, PX series", "PAH65-00D", 115},
    {"EWP59", "Elliptical waveguide 5850-7125 MHz, earlier jacket, per foot", "EWW59-S", 120},
    {"VT-100", "Flaring tool for VD series feed horns", "TI-IC", 90},
};

// subNumbers is an expression of part numbers with AND, OR and parentheses; replacementsInCatalog
// true means every part it names must be in the catalog, and false means none of them may be.
struct AvailCode {
    const char* partNum;
    const char* code;
    const char* subNumbers;
    const char* extNotes;
    const char* intNotes;
    bool replacementsInCatalog;
};

// In the order of a hand-kept file; the program sorts them.
const AvailCode kCodes[] = {
    {"VD4-59", "X", "MD4S59", "", "VD series closed; same mount", true},
    {"(VD6-71 AND VR6-71)", "X", "(MD6S71-R) OR (MD6H71-R)", "", "Radome now part of the dish", true},
    {"VD2-177", "X", "MD2S177", "Replaced by the MD series; same mounting interface", "", true},
    {"(VD8-107) OR (VD8-107R)", "X", "MD8S107", "", "Both VD variants map to one dish", true},
    {"VD12-212", "X", "MD12S212", "Replacement listed in the next catalog", "No 12 ft dish at 23 GHz yet", false},
    {"LCF12", "X", "HCF12-P", "", "", true},
    {"LNF12 AND LNB12", "X", "(KF12NMS-SW) OR (KF12NMS-S AND WF-B12)", "", "Boot now moulded on the W variants",
     true},
    {"PX65-17", "X", "(PAH65-00D) OR (PAH65-RTD)", "", "Remote tilt recommended for new sites", true},
    {"EWP59", "X", "EWW59-S", "", "", true},
    {"VC78", "X", "HCF78-P", "", "Not in the obsolete list: described by its replacement", true},
    {"VT-100", "N", "", "Discontinued. No replacement is offered; spares on request.", "", true},
};

// Every word of an expression that is a part number.
std::vector<std::string> ExpressionParts(std::string_view text)
{
    // Splits at spaces and parentheses and drops AND and OR: "(KF12NMS-SW) OR (KF12NMS-S AND
    // WF-B12)" gives KF12NMS-SW, KF12NMS-S and WF-B12, and an empty text gives nothing.
    std::vector<std::string> parts;
    std::string word;
    auto flush = [&] {
        if (!word.empty() && word != "AND" && word != "OR") parts.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '(' || c == ')') flush();
        else word += c;
    }
    flush();
    return parts;
}

// Names of every publication the catalog links to, in first-use order.
std::vector<std::string> Publications(const Catalog& cat)
{
    std::vector<std::string> names;
    auto add = [&](const std::string& list) {
        std::size_t s = 0;
        while (s < list.size()) {
            // Splits at commas: "IB-1204,IB-1210" gives two names, empty pieces are skipped, and a
            // name already listed is not added again.
            std::size_t e = list.find(',', s);
            if (e == std::string::npos) e = list.size();
            std::string n = list.substr(s, e - s);
            if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
            s = e + 1;
        }
    };
    for (const Family& f : cat.families) {
        add(f.installInst);
        add(f.appBriefs);
        add(f.instrBulletins);
        add(f.refInfo);
    }
    return names;
}

const char* PublicationKind(const std::string& name)
{
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix; any other prefix, such
    // as "RI-", falls through to the last kind.
    if (name.rfind("II-", 0) == 0) return "Installation Instructions";
    if (name.rfind("AB-", 0) == 0) return "Application Brief";
    if (name.rfind("IB-", 0) == 0) return "Instruction Bulletin";
    return "Reference Information";
}

// Builds and checks the obsolete list and the availability codes, builds the five spec tables, and
// writes seven data files, ODC.html and one page per publication. A failed check stops before any
// file is written, though the folders may already exist.
bool WriteSalesData(const Catalog& cat, const std::string& home)
{
    std::string base = home;
    if (!base.empty() && base.back() != '/') base += '/';
    std::error_code ec;
    std::filesystem::create_directories(base + "data", ec);
    std::filesystem::create_directories(base + "html", ec);
    if (ec) {
        std::fprintf(stderr, "ortello-gencatalog: cannot create folders in \"%s\": %s\n", home.c_str(),
                     ec.message().c_str());
        return false;
    }
    // Built once from the final counts; both the obsolete prices and the replacement checks use
    // it.
    const PartIndex index(cat);

    Table obsolete;
    obsolete.Row({"PartNo", "Desc", "Price"});
    obsolete.Row({"Part Number", "Description", "US$ List"});
    obsolete.Line("; Invented parts of an earlier series. Prices in US dollars.");
    for (const ObsoletePart& o : kObsolete) {
        const std::int64_t* cents = index.Cents(o.like);
        if (!cents) {
            std::fprintf(stderr, "ortello-gencatalog: internal error: %s is not in the catalog\n", o.like);
            return false;
        }
        // For example, 125% of the like part's cents, truncated, written with two places.
        obsolete.Row({o.partNo, o.desc, Fixed(*cents * o.percent / 100, 2)});
    }

    Table codes;
    codes.Row({"PartNum", "Avail_Code", "Sub_Numbers", "Ext_Notes", "Int_Notes"});
    codes.Row({"Obsolete Parts", "Availability", "Replaced With", "Notes", "Internal Notes"});
    codes.Line("; Alternatives are written in parentheses; AND and OR are for the reader.");
    for (const AvailCode& c : kCodes) {
        for (const std::string& p : ExpressionParts(c.subNumbers))
            if (c.replacementsInCatalog != (index.Cents(p) != nullptr)) {
                std::fprintf(stderr, "ortello-gencatalog: internal error: replacement %s of %s\n", p.c_str(), c.partNum);
                return false;
            }
        codes.Row({c.partNum, c.code, c.subNumbers, c.extNotes, c.intNotes});
    }

    Table dishes, stations, connectors, cable, waveguide;
    SpecDishes(cat, dishes);
    SpecBaseStation(cat, stations);
    SpecConnectors(cat, connectors);
    SpecCable(cat, cable);
    SpecWaveguide(cat, waveguide);

    const std::pair<const char*, const Table*> files[] = {
        {"data/Obsolete.dat", &obsolete}, {"data/Avl_Code.dat", &codes}, {"data/MWAnts.dat", &dishes},
        {"data/BSA.dat", &stations},     {"data/CoaxConn.dat", &connectors}, {"data/FlexCoax.dat", &cable},
        {"data/FlexEW.dat", &waveguide},
    };
    // Written in the order listed, and the first failure stops the rest.
    for (const auto& [name, table] : files)
        if (!WriteFile(base + name, table->Text())) return false;

    Table odc;
    for (const char* line : {"<html>", "<head><title>Publication not available</title></head>",
                             "<body bgcolor=\"#FFFFFF\">", "<font face=\"Arial\">",
                             "<h3>Publication not available</h3>",
                             "<p>The publication you chose is not installed on this computer, or no publication is "
                             "selected. Choose a publication on the left.</p>",
                             "</font>", "</body>", "</html>"})
        odc.Line(line);
    if (!WriteFile(base + "html/ODC.html", odc.Text())) return false;

    // A few publications are left out on purpose: their links lead to ODC.html.
    const char* const missing[] = {"RI-ACC", "AB-SHELTER", "IB-0871"};
    // Each publication name gets html/<name>.html unless it is listed in missing.
    for (const std::string& name : Publications(cat)) {
        if (std::find_if(std::begin(missing), std::end(missing), [&](const char* m) { return name == m; }) !=
            std::end(missing))
            continue;
        const std::string kind = PublicationKind(name);
        Table page;
        page.Line("<html>");
        page.Line("<head><title>" + name + " " + kind + "</title></head>");
        page.Line("<body bgcolor=\"#FFFFFF\">");
        page.Line("<font face=\"Arial\">");
        page.Line("<h3>" + kind + " " + name + "</h3>");
        page.Line("<p>Invented sample publication of an imaginary maker. It stands for the " + kind +
                  " that would be installed with the catalog.</p>");
        page.Line("<ol><li>Read the whole document before starting.</li><li>Check the parts against the packing "
                  "list.</li><li>Keep this sheet with the site records.</li></ol>");
        page.Line("</font>");
        page.Line("</body>");
        page.Line("</html>");
        if (!WriteFile(base + "html/" + name + ".html", page.Text())) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

void Usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: ortello-gencatalog [--parts N] [--seed S] -o FILE [--images DIR] [--sales-data HOME]\n"
                 "  --parts N     number of part lines (default 3000, at most 100000000)\n"
                 "  --seed S      seed of the invented values (default 1)\n"
                 "  -o FILE       catalog file to write (Windows-1252, CR LF)\n"
                 "  --images DIR  also write small pictures named as in the catalog into DIR\n"
                 "  --sales-data HOME\n"
                 "                also write obsolete parts, availability codes and specification\n"
                 "                masters into HOME/data/, publications and ODC.html into HOME/html/\n");
}

bool ParseCount(const char* text, std::uint64_t max, std::uint64_t& out)
{
    std::string_view s(text);
    if (s.empty()) return false;
    // from_chars accepts only digits here, with no sign or spaces, and the whole text must be
    // used: "12x" fails, and so does any value above max.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out <= max;
}

}   // namespace

int main(int argc, char** argv)
{
    // Defaults when no option is given: 3000 parts and seed 1.
    std::uint64_t parts = 3000, seed = 1;
    std::string output, images, salesData;
    for (int i = 1; i < argc; ++i) {
        std::string_view a(argv[i]);
        // Takes the following argument as the option's value by advancing i, so the loop does not
        // read it again; for a last argument it reports the problem and returns null.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ortello-gencatalog: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        // Exit codes are 0 for help and success, 2 for bad arguments and 1 for file errors.
        if (a == "-h" || a == "--help") {
            Usage(stdout);
            return 0;
        } else if (a == "--parts") {
            const char* v = value("--parts");
            if (!v) return 2;
            if (!ParseCount(v, 100000000, parts)) {
                std::fprintf(stderr, "ortello-gencatalog: --parts wants a whole number from 0 to 100000000, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return 2;
            // UINT64_MAX as the limit lets any 64-bit seed through.
            if (!ParseCount(v, UINT64_MAX, seed)) {
                std::fprintf(stderr, "ortello-gencatalog: --seed wants a whole number, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "-o") {
            const char* v = value("-o");
            if (!v) return 2;
            output = v;
        } else if (a == "--sales-data") {
            const char* v = value("--sales-data");
            if (!v) return 2;
            salesData = v;
        } else if (a == "--images") {
            const char* v = value("--images");
            if (!v) return 2;
            images = v;
        } else {
            std::fprintf(stderr, "ortello-gencatalog: unknown argument \"%s\"\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    if (output.empty()) {
        std::fprintf(stderr, "ortello-gencatalog: -o FILE is required\n");
        Usage(stderr);
        return 2;
    }

    // The order of these calls fixes the family order, and with it the file order, the sequence of
    // random draws and ShareOut's ties; reordering them changes the output for a given seed.
    Catalog cat;
    AddAntennas(cat);
    AddCable(cat);
    AddWaveguide(cat);
    AddConnectors(cat);
    AddAccessories(cat);
    // Counts must be set before writing; PartIndex in WriteSalesData reads the same counts.
    ShareOut(cat, static_cast<std::size_t>(parts));

    // A regular file is written beside the target and renamed, so a failed run
    // leaves no half file; anything else (a pipe, a device) is written in place
    // and never replaced.
    std::error_code ec;
    // Only an existing file that is not regular is written in place; a missing file, a regular
    // file or a failed status check all go through output + ".tmp".
    auto status = std::filesystem::status(output, ec);
    bool inPlace = !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    std::string target = inPlace ? output : output + ".tmp";
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "ortello-gencatalog: cannot create \"%s\": %s\n", target.c_str(), std::strerror(errno));
        return 1;
    }
    bool ok = WriteCatalog(file, cat, static_cast<std::size_t>(parts), seed);
    // fclose runs even after a failed write, and its failure also counts.
    ok = std::fclose(file) == 0 && ok;
    // The rename happens only after writing and closing both succeed.
    if (!inPlace && ok && std::rename(target.c_str(), output.c_str()) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "ortello-gencatalog: cannot write \"%s\"\n", output.c_str());
        // The temporary file is removed on failure, while output written in place is left as it
        // is.
        if (!inPlace) std::remove(target.c_str());
        return 1;
    }
    // Images and sales data come after the catalog is in place; a failure there returns 1 without
    // removing the catalog.
    if (!images.empty() && !WriteImages(images)) return 1;
    if (!salesData.empty() && !WriteSalesData(cat, salesData)) return 1;
    return 0;
}
