/*
 * Holds the fixed word and goods tables the demo is put together from and hands them out as
 * read-only spans; last names alone are computed, from a roll. The title generator joins
 * adjectives, nouns, places and heroes into movie names, and makeItems copies the players, other
 * items and merchandise into the demo world. DemoRandom::pick chooses by position, so adding,
 * removing or moving an entry changes what the same seed produces. Nothing here keeps state, so
 * the functions can be called in any order.
 */
#include "tools/demo_words.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace reelkeep::tools::demo_words {

namespace {

// The town's common last names with the families that bear them, in
// rolls of kSurnameRolls: SMITH is about one customer in 55.
struct CommonName {
    std::string_view name;
    // The width of the name's band of rolls, not a limit or a running total. With 0 the name could
    // not come up, because lastName asks for a roll below this width.
    long rolls;
};
// A name's band starts at the sum of the rolls above it: SMITH has 0 to 179, JOHNSON 180 to 319,
// WILLIAMS 320 to 439. Changing one width therefore shifts the bands of the names below it and
// rescales the made-up names, which share what is left. The wide bands stand near the top, so the
// search in lastName ends early for the commonest names.
constexpr CommonName kCommonLastNames[] = {
    {"SMITH", 180},    {"JOHNSON", 140},  {"WILLIAMS", 120},  {"BROWN", 110},     {"JONES", 110},
    {"GARCIA", 100},   {"MILLER", 95},    {"DAVIS", 90},      {"RODRIGUEZ", 80},  {"MARTINEZ", 80},
    {"HERNANDEZ", 70}, {"LOPEZ", 70},     {"GONZALEZ", 65},   {"WILSON", 65},     {"ANDERSON", 65},
    {"THOMAS", 60},    {"TAYLOR", 60},    {"MOORE", 55},      {"JACKSON", 55},    {"MARTIN", 55},
    {"LEE", 55},       {"PEREZ", 50},     {"THOMPSON", 50},   {"WHITE", 50},      {"HARRIS", 45},
    {"SANCHEZ", 45},   {"CLARK", 45},     {"RAMIREZ", 45},    {"LEWIS", 40},      {"ROBINSON", 40},
    {"NGUYEN", 40},    {"WALKER", 35},    {"YOUNG", 35},      {"ALLEN", 35},      {"KING", 35},
    {"WRIGHT", 35},    {"SCOTT", 30},     {"TORRES", 30},     {"HILL", 30},       {"FLORES", 30},
    {"GREEN", 30},     {"ADAMS", 30},     {"NELSON", 30},     {"BAKER", 30},      {"HALL", 30},
    {"RIVERA", 25},    {"CAMPBELL", 25},  {"MITCHELL", 25},   {"CARTER", 25},     {"ROBERTS", 25},
    {"PHILLIPS", 20},  {"EVANS", 20},     {"TURNER", 20},     {"PARKER", 20},     {"COLLINS", 20},
    {"EDWARDS", 20},   {"STEWART", 20},   {"MORRIS", 20},     {"MURPHY", 20},     {"COOK", 20},
    {"ROGERS", 20},    {"MORGAN", 20},    {"PETERSON", 20},   {"COOPER", 20},     {"REED", 20},
    {"BAILEY", 20},    {"BELL", 20},      {"GOMEZ", 20},      {"KELLY", 15},      {"HOWARD", 15},
    {"WARD", 15},      {"COX", 15},       {"DIAZ", 15},       {"RICHARDSON", 15}, {"WOOD", 15},
    {"WATSON", 15},    {"BROOKS", 15},    {"BENNETT", 15},    {"GRAY", 15},       {"JAMES", 15},
    {"REYES", 15},     {"CRUZ", 15},      {"HUGHES", 15},     {"PRICE", 15},      {"MYERS", 15},
    {"LONG", 15},      {"FOSTER", 15},    {"SANDERS", 15},    {"ROSS", 15},       {"MORALES", 15},
    {"POWELL", 15},    {"SULLIVAN", 15},  {"RUSSELL", 15},    {"ORTIZ", 15},      {"JENKINS", 15},
    {"PERRY", 15},     {"SMITHSON", 15},  {"SMITHERS", 10},   {"O BRIEN", 10},    {"MC DONALD", 10},
    {"VAN HORN", 5},   {"DE LA CRUZ", 5}, {"FITZGERALD", 10}, {"KOWALSKI", 10},   {"YAMAMOTO", 10},
    {"OKAFOR", 5},     {"LINDQVIST", 5},  {"OSTROWSKI", 5},   {"BECKER", 10},     {"HOFFMAN", 10},
    {"SCHULTZ", 10},   {"WAGNER", 10},    {"NG", 10},         {"WU", 10},         {"OH", 5},
};

// Summed at compile time, so that the check below and the scaling in lastName follow the table
// when it is edited. The widths now add up to 3745.
constexpr long commonRolls() {
    long rolls = 0;
    for (const CommonName& common : kCommonLastNames) rolls += common.rolls;
    return rolls;
}
// Strictly less, because lastName divides by the difference: were the two equal, there would be no
// rolls left for made-up names and the divisor would be zero.
static_assert(commonRolls() < kSurnameRolls);

// The rest of the town bears names of a few families each, made of a first
// part and an ending (ASH + FORD). The first parts are of three letters, so
// that the endings spread the names over many index keys.
constexpr std::string_view kNameStarts[] = {
    "ASH", "ALD", "BAR", "BEL", "BRA", "BRO", "CAL", "CAR", "CHA", "CLA",
    "COR", "CRA", "DAL", "DUN", "ELL", "FAR", "FOR", "GAR", "HAL", "HAR",
    "HAY", "HOL", "KEN", "LAN", "LIN", "MAR", "MER", "MID", "NOR", "PEN",
    "RAD", "RED", "ROS", "SHE", "STA", "SUT", "THO", "WAL", "WES", "WIN",
};
// With every first part three letters long and no part listed twice, two different pairs cannot
// spell the same name. The 40 first parts and 26 endings make 1040 names.
constexpr std::string_view kNameEndings[] = {
    "BURY",  "BY",     "COTT", "DALE",  "DEN",  "FIELD", "FORD", "HAM",   "HILL",
    "HURST", "INGTON", "LAND", "LEY",   "LOW",  "MAN",   "MORE", "NELL",  "RIDGE",
    "SON",   "STEAD",  "TON",  "VILLE", "WELL", "WICK",  "WOOD", "WORTH",
};

// Unlike the last names these carry no weights: a draw with DemoRandom::pick gives each entry the
// same share, and an entry listed twice would come up twice as often.
constexpr std::string_view kFirstNames[] = {
    "JAMES",   "MARY",     "ROBERT",  "PATRICIA", "JOHN",    "LINDA",    "MICHAEL", "BARBARA",
    "DAVID",   "SUSAN",    "RICHARD", "KAREN",    "JOSEPH",  "NANCY",    "THOMAS",  "LISA",
    "CHARLES", "BETTY",    "DANIEL",  "HELEN",    "MARK",    "SANDRA",   "PAUL",    "DONNA",
    "STEVEN",  "CAROL",    "KENNETH", "RUTH",     "GEORGE",  "SHARON",   "BRIAN",   "MICHELLE",
    "EDWARD",  "LAURA",    "RONALD",  "SARAH",    "ANTHONY", "KIMBERLY", "KEVIN",   "DEBORAH",
    "JASON",   "JESSICA",  "JEFFREY", "CYNTHIA",  "GARY",    "ANGELA",   "TIMOTHY", "MELISSA",
    "JOSE",    "BRENDA",   "LARRY",   "AMY",      "FRANK",   "ANNA",     "SCOTT",   "REBECCA",
    "ERIC",    "KATHLEEN", "RAYMOND", "PAMELA",   "GREGORY", "MARTHA",   "HIEU",    "MEI",
};

constexpr std::string_view kChildNames[] = {
    "TYLER",  "ASHLEY",  "KYLE",  "BRITTANY", "CODY",  "AMANDA",   "JUSTIN", "MEGAN",
    "ZACH",   "KAYLA",   "JOSH",  "SAMANTHA", "RYAN",  "NICOLE",   "TREVOR", "HEATHER",
    "DUSTIN", "TIFFANY", "COREY", "CHELSEA",  "BRETT", "DANIELLE", "SEAN",   "COURTNEY",
};

constexpr std::string_view kStreets[] = {
    "OAK",       "MAPLE",     "ELM",      "CEDAR",    "PINE",       "WALNUT",     "WILLOW",
    "MAIN",      "FIRST",     "SECOND",   "THIRD",    "LINCOLN",    "WASHINGTON", "JEFFERSON",
    "SUNSET",    "HILLCREST", "LAKEVIEW", "PARKSIDE", "MEADOW",     "ORCHARD",    "VINEYARD",
    "RIVERBEND", "MISSION",   "CANYON",   "SYCAMORE", "MAGNOLIA",   "BIRCH",      "ASPEN",
    "HIGHLAND",  "STATION",   "COLLEGE",  "MILL",     "SPRINGDALE", "FOOTHILL",   "HARBOR",
};

constexpr std::string_view kStreetKinds[] = {"ST",  "AVE",  "DR", "LN", "CT",
                                             "WAY", "BLVD", "RD", "PL"};

constexpr std::string_view kEmployers[] = {
    "COUNTY HOSPITAL",    "RIVERSIDE SCHOOLS", "VALLEY CANNERY",     "CITY OF OAKDALE",
    "FARMERS BANK",       "SELF EMPLOYED",     "WESTPORT MILLS",     "SUNRISE MARKET",
    "LAKEWOOD MOTORS",    "PACIFIC TELEPHONE", "CEDAR HILLS DENTAL", "NORTHSIDE DINER",
    "STATE HIGHWAY DEPT", "FAIRVIEW COLLEGE",  "ACME TRUCKING",      "HOME DEPOT WEST",
    "GRANGE CO-OP",       "MEMORIAL CLINIC",   "US POST OFFICE",     "RETIRED",
};

constexpr std::string_view kClerkMessages[] = {
    "CHECK ID - CARD REPORTED LOST", "PREFERS NEW RELEASES", "CALL BEFORE HOLDING TITLES",
    "NO R RATED FOR CHILDREN",       "ASK ABOUT LATE FEES",  "LIKES WESTERNS AND CLASSICS",
    "DEPOSIT REQUIRED ON PLAYERS",   "SPOUSE MAY NOT RENT",  "WANTS RESERVATION CALLS",
    "RETURNED TAPE DAMAGED 3/94",
};

constexpr std::string_view kPhoneExchanges[] = {"234", "239", "286", "334", "365",
                                                "521", "545", "847", "869", "723"};

// madeUpTitle draws an adjective for every name, even for the patterns that leave it out, so the
// number of draws before the pattern is chosen stays the same.
constexpr std::string_view kAdjectives[] = {
    "SILENT",  "LAST",      "DARK",    "BROKEN",   "HIDDEN",   "WILD",    "LONG",   "COLD",
    "GOLDEN",  "FORGOTTEN", "DEADLY",  "SECRET",   "LOST",     "BURNING", "FINAL",  "CRIMSON",
    "ENDLESS", "MIDNIGHT",  "RUNAWAY", "LUCKY",    "RESTLESS", "DISTANT", "STOLEN", "PERFECT",
    "SAVAGE",  "FALLEN",    "QUIET",   "ELECTRIC", "CRAZY",    "HAUNTED", "FROZEN", "ROYAL",
};

// The longest noun bounds the longest title: DETECTIVE OF THE DETECTIVE has 26 characters, within
// the 35 at which madeUpTitle cuts a name. Much longer words would be cut off at the end.
constexpr std::string_view kNouns[] = {
    "RIVER",     "HORIZON", "PROMISE", "HARBOR",   "WITNESS", "FRONTIER", "SUMMER",  "STRANGER",
    "HIGHWAY",   "EMPIRE",  "GARDEN",  "TARGET",   "DESERT",  "SHADOW",   "THUNDER", "ISLAND",
    "DETECTIVE", "WEEKEND", "MISSION", "FORTUNE",  "VALLEY",  "STORM",    "JOURNEY", "SECRET",
    "MOUNTAIN",  "PARTNER", "HEART",   "CIRCLE",   "CANYON",  "ESCAPE",   "PASSAGE", "COWBOY",
    "DRAGON",    "ROBOT",   "KINGDOM", "TREASURE", "BANDIT",  "VOYAGE",   "COMET",   "LEGEND",
};

// Entries follow RETURN TO or IN directly, so a place that needs an article brings its own, as in
// RETURN TO THE NORTH. The 14 places allow only 14 RETURN TO titles; titleName draws again when
// one is already used.
constexpr std::string_view kPlaces[] = {
    "PARADISE", "CHINATOWN", "MONTANA", "THE NORTH", "TANGIER", "MARS", "BAY CITY",
    "TEXAS",    "THE ALPS",  "HAVANA",  "THE BAYOU", "NOWHERE", "RIO",  "THE YUKON",
};

// madeUpTitle adds 'S and a noun, as in CAPTAIN NED'S ROBOT, so the names stand here without a
// possessive.
constexpr std::string_view kHeroes[] = {
    "MAGGIE",  "JAKE", "CHARLIE",     "ROSIE",  "MAX",
    "BIG JOE", "LUCY", "CAPTAIN NED", "BUSTER", "ANNIE",
};

// Prices are whole cents, 995 for 9.95. Each player is an entry of its own, since a DemoItem has a
// single out mark and can be away on one rental only.
constexpr Good kPlayers[] = {
    {"VHS PLAYER 1", 995},    {"VHS PLAYER 2", 995},    {"VHS PLAYER 3", 995},
    {"VHS PLAYER 4", 995},    {"VHS PLAYER 5", 995},    {"VHS PLAYER 6", 995},
    {"VHS PLAYER 7", 995},    {"VHS PLAYER 8", 995},    {"BETA PLAYER 1", 895},
    {"LASER PLAYER 1", 1495}, {"LASER PLAYER 2", 1495}, {"8MM PLAYER 1", 995},
};

constexpr Good kMiscItems[] = {
    {"NINTENDO NES", 795},    {"SUPER NINTENDO", 895},   {"SEGA GENESIS", 895},
    {"GAME CARTRIDGE", 295},  {"CAMCORDER VHS-C", 1995}, {"TV MONITOR 19 INCH", 1495},
    {"SLIDE PROJECTOR", 995}, {"KARAOKE MACHINE", 1995}, {"POWER STRIP", 195},
    {"VCR CABLE SET", 195},   {"REMOTE CONTROL", 295},   {"GAME CONTROLLER", 195},
    {"HEADPHONES", 195},      {"TRIPOD", 495},
};

constexpr Good kMerchandise[] = {
    {"MICROWAVE POPCORN", 129},
    {"CANDY BAR", 75},
    {"SODA 12 OZ", 65},
    {"SODA 2 LITER", 159},
    {"BLANK TAPE T-120", 399},
    {"BLANK TAPE T-160", 549},
    {"HEAD CLEANER TAPE", 899},
    {"TAPE REWINDER", 1999},
    {"MOVIE POSTER", 500},
    {"GIFT CERTIFICATE", 1000},
    {"VIDEO CASE", 150},
    {"LICORICE ROPE", 99},
    {"GUMMY BEARS", 129},
    {"NACHO CHIPS", 149},
    {"PREVIEWED MOVIE", 995},
    {"MEMBERSHIP CARD", 200},
    {"BATTERIES AA 4 PK", 399},
    {"RF SWITCH", 699},
    {"COAX CABLE 6 FT", 499},
    {"ICE CREAM BAR", 125},
    {"MINTS", 50},
    {"KIDS VIDEO SING-ALONG", 1295},
};

constexpr std::string_view kOtherCharges[] = {"LOST CASE",        "BROKEN CASE",
                                              "REPLACEMENT CARD", "RESERVATION FEE",
                                              "BAD CHECK FEE",    "LABEL REPAIR"};

constexpr std::string_view kCashiers[] = {"AL", "BK", "CM", "DR", "EJ", "FT"};

}  // namespace

// Walks the common names, taking each band off the roll until the rest falls inside one: 200 less
// SMITH's 180 leaves 20, below 140, so JOHNSON. A roll past all bands is spread over the made-up
// names. The same roll gives the same name; one outside 0 to kSurnameRolls - 1 throws.
std::string lastName(long roll) {
    if (roll < 0 || roll >= kSurnameRolls) throw std::out_of_range("no such surname roll");
    for (const CommonName& common : kCommonLastNames) {
        if (roll < common.rolls) return std::string(common.name);
        roll -= common.rolls;
    }
    constexpr long kEndings = std::size(kNameEndings);
    constexpr long kMade = std::size(kNameStarts) * kEndings;
    // The roll now counts from the end of the common bands. Multiplying before dividing keeps the
    // fraction until the last step: the first roll gives 0, one halfway through the remaining
    // range 520, and the last stays below 1040, so both indexes below are in range.
    const long made = roll * kMade / (kSurnameRolls - commonRolls());
    // The quotient picks the first part and the remainder the ending: 32 is 1 and 6, ALD + FORD.
    return std::string(kNameStarts[static_cast<std::size_t>(made / kEndings)]) +
           std::string(kNameEndings[static_cast<std::size_t>(made % kEndings)]);
}
// The span views a table that lives as long as the program, so callers may keep it and own
// nothing. Its type also lets DemoRandom::pick deduce the element type, which a bare array would
// not.
std::span<const std::string_view> firstNames() {
    return kFirstNames;
}
std::span<const std::string_view> childNames() {
    return kChildNames;
}
std::span<const std::string_view> streets() {
    return kStreets;
}
std::span<const std::string_view> streetKinds() {
    return kStreetKinds;
}
std::span<const std::string_view> employers() {
    return kEmployers;
}
std::span<const std::string_view> clerkMessages() {
    return kClerkMessages;
}
std::span<const std::string_view> phoneExchanges() {
    return kPhoneExchanges;
}
std::span<const std::string_view> adjectives() {
    return kAdjectives;
}
std::span<const std::string_view> nouns() {
    return kNouns;
}
std::span<const std::string_view> places() {
    return kPlaces;
}
std::span<const std::string_view> heroes() {
    return kHeroes;
}
// makeItems appends these to DemoWorld::players in table order, so an entry's place here decides
// its place there; the same holds for the two lists of goods below.
std::span<const Good> players() {
    return kPlayers;
}
std::span<const Good> miscItems() {
    return kMiscItems;
}
std::span<const Good> merchandise() {
    return kMerchandise;
}
std::span<const std::string_view> otherCharges() {
    return kOtherCharges;
}
std::span<const std::string_view> cashiers() {
    return kCashiers;
}

}  // namespace reelkeep::tools::demo_words
