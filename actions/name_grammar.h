#pragma once

#include <string>
#include <string_view>

// The grammar of room object names ("s" + NN + "_" + tail) and of the names composed
// from their parts. Every action derives names here and nowhere else.
namespace keyhole::names {

// Characters from position `from` to the end; "" when the name is shorter.
std::string_view from(std::string_view name, std::size_t position);
// The single digit at the position, or -1 when there is none.
int digitAt(std::string_view name, std::size_t position);

std::string_view room(std::string_view name);           // positions 1-2: "01"
std::string_view iconItem(std::string_view name);       // position 4 on: "s01_scope2" -> "scope2"
std::string_view containerKind(std::string_view name);  // position 5 on: "s08_1safe" -> "safe"
std::string_view actedItem(std::string_view name);      // position 7 on: "s01_getglass" -> "glass"
std::string_view setBase(std::string_view name);        // "s18_getbat1" -> "bat"
std::string_view setPiece(std::string_view name);       // "s18_getbat1" -> "1"
std::string setPart(std::string_view base, std::string_view part);  // "bat", "1" -> "bat1"
std::string fullSet(std::string_view base);                         // "bat" -> "bats"
// The one-digit number that follows a puzzle piece's kind, -1 when there is none:
// ("s19_lock3", "lock") -> 3, ("s15_rom1", "rom") -> 1, ("s19_no7", "no") -> 7.
int pieceNumber(std::string_view name, std::string_view kind);

std::string possession(std::string_view item, std::string_view room);        // ring_pos_01
std::string selection(std::string_view item, std::string_view room);         // ring_foc_01
std::string used(std::string_view item, std::string_view room);              // ring_test_01
std::string solved(std::string_view kind, std::string_view room);            // isym_01
std::string symbolState(int wheel, std::string_view room);                   // is2_01
std::string sequenceCounter(std::string_view room);                          // ch_01
std::string icon(std::string_view room, std::string_view item);              // s01_ring
std::string mask(std::string_view room, std::string_view item);              // s01_mskring
std::string usedMask(std::string_view room, std::string_view item);          // s01_mskringtest
std::string piece(std::string_view room, std::string_view kind, int k);      // s12_col12
std::string wheelText(std::string_view kind, int k, std::string_view room);  // locktxt1_19
std::string keypadDisplay(std::string_view room);                            // numtxt_19
std::string slot(int number);                                                // invplace_3
std::string closeUp(std::string_view item, std::string_view room);           // hint_01
std::string openSound(std::string_view kind);                                // Opendrwr
std::string closeSound(std::string_view kind);                               // Closedrwr
std::string twoDigits(int number);                                           // 4 -> "04"

}  // namespace keyhole::names
