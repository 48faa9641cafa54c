

               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 1

  ISO=  1 ITG=  1 FI=265.01 EPS=0.1623 GAM=344.12 WX=0.1678E+03 WY=0.1923E+04


               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 2

  ISO=  1 ITG=  1 FI=278.52 EPS=0.1611 GAM=369.66 WX=-.6562E+03 WY=0.4381E+04


               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 3

  ISO=  1 ITG=  1 FI=280.24 EPS=0.1486 GAM=359.60 WX=-.3108E+03 WY=0.1721E+04

  ITERG=  7
  -----------------------------------------------------------------------------

  LP= 1    EPS=0.1623    GAM=344.12
  UFX=0.862E-07 UFY=0.641E-06 UX=0.118E-04 UY=-.269E-05 QX=0.172E+03 QY=0.192E+04
  LP= 2    EPS=0.1611    GAM=369.66
  UFX=-.133E-06 UFY=0.547E-06 UX=0.940E-05 UY=-.783E-05 QX=-.665E+03 QY=0.438E+04
  LP= 3    EPS=0.1486    GAM=359.60
  UFX=-.154E-06 UFY=0.574E-06 UX=0.110E-04 UY=0.496E-06 QX=-.308E+03 QY=0.172E+04


               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 1

  ISO=  1 ITG=  1 FI=265.01 EPS=0.1623 GAM=344.12 WX=0.1678E+03 WY=0.1923E+04


               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 2

  ISO=  1 ITG=  1 FI=278.52 EPS=0.1611 GAM=369.66 WX=-.6562E+03 WY=0.4381E+04


               MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 3

  ISO=  1 ITG=  1 FI=280.24 EPS=0.1486 GAM=359.60 WX=-.3108E+03 WY=0.1721E+04

  ITERG=  7
  -----------------------------------------------------------------------------

  LP= 1    EPS=0.1623    GAM=344.12
  UFX=0.868E-07 UFY=0.641E-06 UX=0.118E-04 UY=-.269E-05 QX=0.174E+03 QY=0.192E+04
  LP= 2    EPS=0.1611    GAM=369.66
  UFX=-.133E-06 UFY=0.547E-06 UX=0.940E-05 UY=-.783E-05 QX=-.667E+03 QY=0.438E+04
  LP= 3    EPS=0.1486    GAM=359.60
  UFX=-.153E-06 UFY=0.574E-06 UX=0.110E-04 UY=0.497E-06 QX=-.306E+03 QY=0.172E+04

********************************************************************************
**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *
********************************************************************************
