// CRC-32 (MSB first, polynomial 0x04C11DB7, initial value given, no final XOR),
// CRC-16/XMODEM for the save store. The CRC-32 keys archive entries and checks
// the game record sent over the network.
#pragma once
#include <cstddef>
#include <cstdint>

void vrCrc32InitTable();
void vrCrc32Init();
uint32_t vrCrc32(uint32_t initial, const void* data, size_t length);
uint32_t vrCrc32Update(uint32_t initial, const void* data, size_t length);

uint16_t vrChecksum16(size_t count, const void* data);
uint16_t vrCrc16Words(size_t count, const uint16_t* words);
