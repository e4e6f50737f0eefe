# Sourced by the scripts that sign a stamped launcher: code signing with osslsigncode as
# docs/packaging.md shows it, with a throw-away certificate instead of a bought one.

# make_signing_certificate: in the current folder, a self-signed certificate for code signing
# (certificate.pem, the one a verification must trust) and it with its key in
# codesigning.p12, whose password is then in PASSWORD.
make_signing_certificate() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zemra signing test" \
    -addext "extendedKeyUsage=codeSigning" -keyout key.pem -out certificate.pem 2>/dev/null
  PASSWORD=throw-away
  openssl pkcs12 -export -inkey key.pem -in certificate.pem -passout "pass:$PASSWORD" \
    -out codesigning.p12
}

# sign_and_verify UNSIGNED SIGNED NAME: signs UNSIGNED into SIGNED under the program name NAME
# with the certificate of make_signing_certificate, and verifies the signature; on failure
# says why on standard error and returns 1.
sign_and_verify() {
  local verified
  osslsigncode sign -pkcs12 codesigning.p12 -pass "$PASSWORD" -n "$3" \
    -in "$1" -out "$2" >/dev/null || { echo "$1 cannot be signed" >&2; return 1; }
  verified=$(osslsigncode verify -CAfile certificate.pem -in "$2" 2>&1) || true
  grep -q "^Signature verification: ok" <<<"$verified" ||
    { printf '%s\n' "the signature of $2 does not verify:" "$verified" >&2; return 1; }
}
