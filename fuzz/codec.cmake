# Frame and payload decoder.
cv_fuzz_target(fuzz_msgdecode fuzz_msgdecode.cpp cvprotocol)
