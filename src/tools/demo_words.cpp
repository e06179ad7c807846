#include "tools/demo_words.h"

namespace reelkeep::tools::demo_words {

namespace {

constexpr std::string_view kLastNames[] = {
    "SMITH",    "SMITH",     "SMITH",     "SMITHSON",   "SMITHERS",   "JOHNSON",    "JOHNSON",
    "WILLIAMS", "BROWN",     "BROWN",     "JONES",      "JONES",      "GARCIA",     "MILLER",
    "DAVIS",    "RODRIGUEZ", "MARTINEZ",  "HERNANDEZ",  "LOPEZ",      "GONZALEZ",   "WILSON",
    "ANDERSON", "THOMAS",    "TAYLOR",    "MOORE",      "JACKSON",    "MARTIN",     "LEE",
    "LEE",      "PEREZ",     "THOMPSON",  "WHITE",      "HARRIS",     "SANCHEZ",    "CLARK",
    "RAMIREZ",  "LEWIS",     "ROBINSON",  "WALKER",     "YOUNG",      "ALLEN",      "KING",
    "WRIGHT",   "SCOTT",     "TORRES",    "NGUYEN",     "NGUYEN",     "HILL",       "FLORES",
    "GREEN",    "ADAMS",     "NELSON",    "BAKER",      "HALL",       "RIVERA",     "CAMPBELL",
    "MITCHELL", "CARTER",    "ROBERTS",   "PHILLIPS",   "EVANS",      "TURNER",     "PARKER",
    "COLLINS",  "EDWARDS",   "STEWART",   "MORRIS",     "MURPHY",     "COOK",       "ROGERS",
    "MORGAN",   "PETERSON",  "COOPER",    "REED",       "BAILEY",     "BELL",       "GOMEZ",
    "KELLY",    "HOWARD",    "WARD",      "COX",        "DIAZ",       "RICHARDSON", "WOOD",
    "WATSON",   "BROOKS",    "BENNETT",   "GRAY",       "JAMES",      "REYES",      "CRUZ",
    "HUGHES",   "PRICE",     "MYERS",     "LONG",       "FOSTER",     "SANDERS",    "ROSS",
    "MORALES",  "POWELL",    "SULLIVAN",  "RUSSELL",    "ORTIZ",      "JENKINS",    "PERRY",
    "O BRIEN",  "MC DONALD", "VAN HORN",  "DE LA CRUZ", "FITZGERALD", "KOWALSKI",   "YAMAMOTO",
    "OKAFOR",   "LINDQVIST", "OSTROWSKI", "BECKER",     "HOFFMAN",    "SCHULTZ",    "WAGNER",
    "NG",       "WU",        "OH",
};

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

constexpr std::string_view kAdjectives[] = {
    "SILENT",  "LAST",      "DARK",    "BROKEN",   "HIDDEN",   "WILD",    "LONG",   "COLD",
    "GOLDEN",  "FORGOTTEN", "DEADLY",  "SECRET",   "LOST",     "BURNING", "FINAL",  "CRIMSON",
    "ENDLESS", "MIDNIGHT",  "RUNAWAY", "LUCKY",    "RESTLESS", "DISTANT", "STOLEN", "PERFECT",
    "SAVAGE",  "FALLEN",    "QUIET",   "ELECTRIC", "CRAZY",    "HAUNTED", "FROZEN", "ROYAL",
};

constexpr std::string_view kNouns[] = {
    "RIVER",     "HORIZON", "PROMISE", "HARBOR",   "WITNESS", "FRONTIER", "SUMMER",  "STRANGER",
    "HIGHWAY",   "EMPIRE",  "GARDEN",  "TARGET",   "DESERT",  "SHADOW",   "THUNDER", "ISLAND",
    "DETECTIVE", "WEEKEND", "MISSION", "FORTUNE",  "VALLEY",  "STORM",    "JOURNEY", "SECRET",
    "MOUNTAIN",  "PARTNER", "HEART",   "CIRCLE",   "CANYON",  "ESCAPE",   "PASSAGE", "COWBOY",
    "DRAGON",    "ROBOT",   "KINGDOM", "TREASURE", "BANDIT",  "VOYAGE",   "COMET",   "LEGEND",
};

constexpr std::string_view kPlaces[] = {
    "PARADISE", "CHINATOWN", "MONTANA", "THE NORTH", "TANGIER", "MARS", "BAY CITY",
    "TEXAS",    "THE ALPS",  "HAVANA",  "THE BAYOU", "NOWHERE", "RIO",  "THE YUKON",
};

constexpr std::string_view kHeroes[] = {
    "MAGGIE",  "JAKE", "CHARLIE",     "ROSIE",  "MAX",
    "BIG JOE", "LUCY", "CAPTAIN NED", "BUSTER", "ANNIE",
};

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

std::span<const std::string_view> lastNames() {
    return kLastNames;
}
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
