# For a scenario that asks for it with the line
#   # needs: test certificate
# makes, in the folder certificados/ of its working folder, what a document
# type's certificate import reads, made afresh by openssl:
#   sello.cer  the certificate (DER, RSA 1024, valid 400 days from now, serial
#              30001000000100000800)
#   sello.key  its private key (PKCS#8 DER, encrypted with the password)
#   clave.txt  the password file ("clave=Prueba-1234")
# Included by run_scenario.cmake with SCENARIO and WORK set.
file(STRINGS ${SCENARIO} wanted REGEX "^#[ \t]*needs:[ \t]*test certificate[ \t]*$")
if(NOT wanted)
  return()
endif()
find_program(KAVREL_OPENSSL openssl REQUIRED)
set(dir ${WORK}/certificados)
file(MAKE_DIRECTORY ${dir})
set(password "Prueba-1234")
file(WRITE ${dir}/pw.in "${password}")
file(WRITE ${dir}/clave.txt "clave=${password}\r\n")
foreach(step
    "genpkey;-algorithm;RSA;-pkeyopt;rsa_keygen_bits:1024;-out;plain.pem"
    "req;-x509;-new;-key;plain.pem;-subj;/CN=Transportes Uno SA;-days;400;-set_serial;0x3330303031303030303030313030303030383030;-outform;DER;-out;sello.cer"
    "pkcs8;-topk8;-in;plain.pem;-outform;DER;-out;sello.key;-passout;file:pw.in")
  execute_process(COMMAND ${KAVREL_OPENSSL} ${step} WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl could not make the test certificate: ${errors}")
  endif()
endforeach()
file(REMOVE ${dir}/plain.pem ${dir}/pw.in)
