#include "puzzle/content.h"

// The puzzle's content: the fill and the 58 clues. The fill was built with
// tools/fill/ (see tools/fill/README.md); every answer is in the Debian word
// lists named there (tools/fill/wordlists.txt) except the fixed SOIREE, which
// they have only with its accent. The clues use American spelling.
namespace tavik::puzzle {

const std::array<std::string_view, 13> solution_grid{
    "##SOOT#CURB##",  // row 1
    "#FORGE#USUAL#",  // row 2
    "PLIERS#TENSED",  // row 3
    "AIR#ETHER#HAY",  // row 4
    "SEE###E###EVE",  // row 5
    "TREE#RAG#ODES",  // row 6
    "###AMATEUR###",  // row 7
    "CART#WET#BEST",  // row 8
    "ALE###R###SHE",  // row 9
    "SIT#LISTS#TIN",  // row 10
    "TAILOR#UNBEND",  // row 11
    "#SNEAK#GOOEY#",  // row 12
    "##ADDS#SWAM##",  // row 13
};

const std::array<std::string_view, 29> across_clue_texts{
    "Smut",                             //  1 SOOT
    "Restrain",                         //  5 CURB
    "Blacksmith's workshop",            //  9 FORGE
    "Customary",                        // 10 USUAL
    "Gripping tool",                    // 12 PLIERS
    "Tightened up",                     // 13 TENSED
    "Kind of \"bag\" in a modern car",  // 15 AIR
    "Early anesthetic",                 // 16 ETHER
    "Fodder in bales",                  // 18 HAY
    "Notice",                           // 19 SEE
    "Night before",                     // 20 EVE
    "Oak or elm",                       // 21 TREE
    "Scrap of cloth",                   // 23 RAG
    "Lyric poems",                      // 25 ODES
    "Nonprofessional",                  // 26 AMATEUR
    "Horse-drawn wagon",                // 27 CART
    "Damp",                             // 30 WET
    "Finest",                           // 31 BEST
    "Pub drink",                        // 35 ALE
    "That woman",                       // 36 SHE
    "Take a seat",                      // 37 SIT
    "Inventories",                      // 38 LISTS
    "Pewter's main metal",              // 42 TIN
    "Suit maker",                       // 43 TAILOR
    "Straighten",                       // 45 UNBEND
    "Move stealthily",                  // 47 SNEAK
    "Sticky",                           // 48 GOOEY
    "Tallies",                          // 49 ADDS
    "Did the crawl",                    // 50 SWAM
};

const std::array<std::string_view, 29> down_clue_texts{
    "Evening social",    //  1 SOIREE
    "Mine find",         //  2 ORE
    "Fairy-tale brute",  //  3 OGRE
    "Exam",              //  4 TEST
    "Adorable",          //  5 CUTE
    "Consumer",          //  6 USER
    "Sprint",            //  7 RUN
    "Hit hard",          //  8 BASHED
    "Aviator",           //  9 FLIER
    "Depart",            // 11 LEAVE
    "Bygone",            // 12 PAST
    "Colors cloth",      // 14 DYES
    "Radiators",         // 17 HEATERS
    "Dine",              // 22 EAT
    "Uncooked",          // 23 RAW
    "Obtain",            // 24 GET
    "Sphere",            // 25 ORB
    "Actors in a play",  // 27 CAST
    "Assumed name",      // 28 ALIAS
    "Back of the eye",   // 29 RETINA
    "High regard",       // 32 ESTEEM
    "Glossy",            // 33 SHINY
    "Look after",        // 34 TEND
    "Burden",            // 38 LOAD
    "Annoys",            // 39 IRKS
    "Pulls hard",        // 40 TUGS
    "Winter flakes",     // 41 SNOW
    "Guided",            // 44 LED
    "Constrictor",       // 46 BOA
};

}  // namespace tavik::puzzle
