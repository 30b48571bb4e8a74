# cmake -DFILE=path -DSUM=path -P LokraChecksum.cmake: writes FILE's MD5 into SUM.
file(MD5 "${FILE}" digest)
file(WRITE "${SUM}" "${digest}\n")
